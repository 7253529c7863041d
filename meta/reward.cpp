/*
 * Turns a reward into a one-field JSON object and back, with the field's name standing for the
 * kind.
 */
#include "meta/reward.h"

namespace nimbra {

nlohmann::json rewardJson(const Reward &reward) {
    switch (reward.kind) {
    case Reward::Kind::Gems: return {{"gems", reward.amount}};
    case Reward::Kind::Coins: return {{"coins", reward.amount}};
    case Reward::Kind::Item: return {{"item", reward.item}};
    }
    return nullptr;
}

std::optional<Reward> parseReward(const nlohmann::json &value) {
    // Two fields at once are refused, not settled by order: {"gems": 5, "coins": 5} gives nothing.
    // An amount written as 5.0 is refused below, being no integer type.
    if (!value.is_object() || value.size() != 1) return std::nullopt;
    if (auto gems = value.find("gems"); gems != value.end() && gems->is_number_integer())
        return Reward::gems(gems->get<std::int64_t>());
    if (auto coins = value.find("coins"); coins != value.end() && coins->is_number_integer())
        return Reward::coins(coins->get<std::int64_t>());
    if (auto item = value.find("item"); item != value.end() && item->is_string())
        return Reward::itemOf(item->get<std::string>());
    return std::nullopt;
}

} // namespace nimbra
