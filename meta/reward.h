#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nimbra {

// Exactly one of gems, the host's coins, or a cosmetic item.
struct Reward {
    enum class Kind { Gems, Coins, Item };
    Kind kind = Kind::Gems;
    std::int64_t amount = 0; // gems or coins
    std::string item;        // item id

    static Reward gems(std::int64_t n) { return {Kind::Gems, n, {}}; }
    static Reward coins(std::int64_t n) { return {Kind::Coins, n, {}}; }
    static Reward itemOf(std::string id) { return {Kind::Item, 0, std::move(id)}; }
    bool operator==(const Reward &) const = default;
};

// {"gems": n}, {"coins": n} or {"item": id}.
nlohmann::json rewardJson(const Reward &reward);
// Nothing unless the value is one of those three forms.
std::optional<Reward> parseReward(const nlohmann::json &value);

} // namespace nimbra
