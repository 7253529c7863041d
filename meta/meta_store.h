#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports/storage.h"
#include "meta/day_key.h"
#include "meta/reward.h"
#include "meta/track.h"
#include "meta/wallet_record.h"

namespace nimbra {

// A reward of the track that can be claimed now.
struct Claimable {
    std::size_t i = 0;
    bool premium = false;
    bool operator==(const Claimable &) const = default;
};

// The wallet of one game: gems, items, worn looks, the daily gift and season progress,
// saved at every change. Coin rewards leave through `onCoins`.
class MetaStore {
public:
    MetaStore(glintara::Storage &storage, std::string_view game, std::function<void(std::int64_t)> onCoins = {});

    const std::string key; // "nimbra.nm.<game>"
    WalletRecord s;

    void load();
    void save();

    bool owns(std::string_view id) const;
    // False when the amount is refused (beyond kMaxAmount); nothing changes then.
    bool give(const Reward &reward);
    bool spend(std::int64_t n);
    void equip(std::string_view slot, const std::optional<std::string> &id);
    // Created empty on first use; the creation alone is not saved.
    SeasonProgress &season(const std::string &key);
    std::int64_t addPoints(const std::string &key, double n);
    std::vector<Claimable> claimable(const std::string &key, const std::vector<TrackTier> &track);
    std::optional<Reward> claim(const std::string &key, const std::vector<TrackTier> &track, std::int64_t i,
                                bool premium);
    bool dailyReady(Instant date) const;
    std::optional<Reward> claimDaily(Instant date);

private:
    glintara::Storage &storage_;
    std::function<void(std::int64_t)> onCoins_;

    bool acceptable(const Reward &reward) const;
};

} // namespace nimbra
