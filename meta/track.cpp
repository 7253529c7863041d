/*
 * Builds the ten-tier reward track of a season. Rewards are put together from the season's id, the
 * given look slots and the coin name; the points each tier needs are then scaled to the season's
 * length.
 */
#include "meta/track.h"

#include <algorithm>

namespace nimbra {

namespace {

constexpr int kBasePoints[10] = {10, 25, 45, 70, 100, 135, 175, 220, 270, 330};

// base × r rounded halves up, r = days / 45 kept within 0.25 to 1; worked as the
// fraction num / den so no half is lost to floating point.
int threshold(int base, int days) {
    std::int64_t num = std::clamp(days, 0, 45), den = 45;
    // Below a quarter of 45 days the ratio stays at 1/4: for 8 days and base 330, (2 * 330 * 1 +
    // 4) / 8 is 83, from 82.5.
    if (num * 4 < den) num = 1, den = 4;
    return static_cast<int>(std::max<std::int64_t>(1, (2 * base * num + den) / (2 * den)));
}

} // namespace

std::vector<TrackTier> buildTrack(const ActiveSeason &season, const std::vector<LookSlot> &slots,
                                  const std::optional<std::string> &coinName) {
    const std::string &id = season.entry.id;
    std::string a = slots.empty() ? std::string() : slots[0].id;
    std::string b = slots.size() >= 2 ? slots[1].id : a;
    // Without a coin name the tier pays a tenth in gems, rounded halves up: 200 becomes 20.
    auto large = [&](int x) { return coinName ? Reward::coins(x) : Reward::gems((x + 5) / 10); };
    // With one slot, its plain look is already the third tier's reward, so the last tier gives the
    // night form.
    Reward look = Reward::itemOf(slots.size() >= 2 ? id + "-" + b : id + "-" + a + "-night");
    std::vector<TrackTier> tiers = {
        {0, Reward::gems(20), std::nullopt},
        {0, large(200), Reward::itemOf(id + "-" + a + "-deluxe")},
        {0, Reward::itemOf(id + "-" + a), std::nullopt},
        {0, Reward::gems(30), Reward::gems(80)},
        {0, large(400), std::nullopt},
        {0, Reward::itemOf("fx-" + id), Reward::gems(100)},
        {0, Reward::gems(40), std::nullopt},
        {0, large(700), Reward::itemOf(id + "-" + b + "-deluxe")},
        {0, Reward::gems(60), std::nullopt},
        {0, look, Reward::itemOf("fx-" + id + "-gold")},
    };
    // kBasePoints is indexed by tier, so a tier added above needs a base value there too.
    for (size_t i = 0; i < tiers.size(); ++i) tiers[i].pts = threshold(kBasePoints[i], season.days);
    return tiers;
}

nlohmann::json trackTierJson(const TrackTier &tier) {
    return {{"pts", tier.pts},
            {"free", rewardJson(tier.free)},
            {"premium", tier.premium ? rewardJson(*tier.premium) : nlohmann::json(nullptr)}};
}

} // namespace nimbra
