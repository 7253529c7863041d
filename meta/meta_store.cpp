/*
 * Keeps one game's wallet in memory and writes the whole record back after each change. Gems,
 * items, season points and the daily gift live in that record, while coins are passed on to a
 * callback. Claims check everything first, then mark the claim, then call give, whose save stores
 * both together.
 */
#include "meta/meta_store.h"

#include <algorithm>
#include <cmath>

#include "base/stored_record.h"
#include "meta/daily_gift.h"

namespace nimbra {
namespace {

bool within(std::int64_t n, std::int64_t limit) { return n >= -limit && n <= limit; }

bool contains(const std::vector<std::int64_t> &list, std::int64_t i) {
    return std::find(list.begin(), list.end(), i) != list.end();
}

} // namespace

// The record is loaded in the body, once the key and the storage reference are set.
MetaStore::MetaStore(glintara::Storage &storage, std::string_view game, std::function<void(std::int64_t)> onCoins)
    : key("nimbra.nm." + std::string(game)), storage_(storage), onCoins_(std::move(onCoins)) {
    load();
}

void MetaStore::load() { s = walletFromJson(glintara::loadStoredRecord(storage_, key, kWalletFields).value); }

void MetaStore::save() { storage_.write(key, walletText(s)); }

bool MetaStore::owns(std::string_view id) const { return std::find(s.inv.begin(), s.inv.end(), id) != s.inv.end(); }

// Amounts stay small enough that neither the balance nor the pending change can leave
// the range the record is read back with.
bool MetaStore::acceptable(const Reward &reward) const {
    // The amount is checked before the sums, which keeps the additions small. Coins have no
    // balance here, so only their amount is limited.
    switch (reward.kind) {
    case Reward::Kind::Gems:
        return within(reward.amount, kMaxAmount) && within(s.gems + reward.amount, kMaxCount) &&
               within(s.pend + reward.amount, kMaxCount);
    case Reward::Kind::Coins: return within(reward.amount, kMaxAmount);
    case Reward::Kind::Item: return true;
    }
    return false;
}

// An item already owned is not added twice, yet the call still succeeds.
bool MetaStore::give(const Reward &reward) {
    if (!acceptable(reward)) return false;
    switch (reward.kind) {
    case Reward::Kind::Gems:
        s.gems += reward.amount;
        s.pend += reward.amount;
        break;
    case Reward::Kind::Coins:
        if (onCoins_) onCoins_(reward.amount);
        break;
    case Reward::Kind::Item:
        if (!owns(reward.item)) s.inv.push_back(reward.item);
        break;
    }
    save();
    return true;
}

// Refuses without touching anything when the gems don't suffice. The pending change moves together
// with the balance.
bool MetaStore::spend(std::int64_t n) {
    if (!within(n, kMaxAmount) || s.gems < n || !within(s.gems - n, kMaxCount) || !within(s.pend - n, kMaxCount))
        return false;
    s.gems -= n;
    s.pend -= n;
    save();
    return true;
}

// No id clears the slot.
void MetaStore::equip(std::string_view slot, const std::optional<std::string> &id) {
    if (id) s.eq[std::string(slot)] = *id;
    else s.eq.erase(std::string(slot));
    save();
}

// Looking up an unknown season creates an empty entry, so even claimable can add one in memory; it
// is stored with the next save.
SeasonProgress &MetaStore::season(const std::string &seasonKey) { return s.seasons[seasonKey]; }

std::int64_t MetaStore::addPoints(const std::string &seasonKey, double n) {
    SeasonProgress &progress = season(seasonKey);
    // Negative and absurd amounts add nothing; halves round up.
    if (n > 0 && n <= static_cast<double>(kMaxAmount)) {
        // 2.5 becomes 3, and 0.4 becomes 0.
        auto add = static_cast<std::int64_t>(std::floor(n + 0.5));
        // A sum over the limit is dropped whole, not capped.
        if (within(progress.pts + add, kMaxCount)) progress.pts += add;
    }
    save();
    return progress.pts;
}

std::vector<Claimable> MetaStore::claimable(const std::string &seasonKey, const std::vector<TrackTier> &track) {
    const SeasonProgress &progress = season(seasonKey);
    std::vector<Claimable> list;
    for (std::size_t i = 0; i < track.size(); ++i) {
        // Skips rather than stops, so the tiers need not be in ascending order.
        if (track[i].pts > progress.pts) continue;
        auto index = static_cast<std::int64_t>(i);
        if (!contains(progress.free, index)) list.push_back({i, false});
        if (track[i].premium && !contains(progress.prem, index)) list.push_back({i, true});
    }
    return list;
}

// The index is zero-based. An empty result means nothing was changed in the claimed lists: tier
// not reached, no such reward, already claimed or amount refused.
std::optional<Reward> MetaStore::claim(const std::string &seasonKey, const std::vector<TrackTier> &track,
                                       std::int64_t i, bool premium) {
    if (i < 0 || i >= static_cast<std::int64_t>(track.size())) return std::nullopt;
    const TrackTier &tier = track[static_cast<std::size_t>(i)];
    SeasonProgress &progress = season(seasonKey);
    if (progress.pts < tier.pts) return std::nullopt;
    std::vector<std::int64_t> &claimed = premium ? progress.prem : progress.free;
    std::optional<Reward> reward = premium ? tier.premium : std::optional<Reward>(tier.free);
    // Testing the amount here, before the claim is recorded, keeps a refused reward from being
    // marked as claimed.
    if (!reward || contains(claimed, i) || !acceptable(*reward)) return std::nullopt;
    claimed.push_back(i);
    give(*reward);
    return reward;
}

// Compares for difference only, so an earlier day than the stored one counts as ready too.
bool MetaStore::dailyReady(Instant date) const { return s.daily.last != dayKey(date); }

std::optional<Reward> MetaStore::claimDaily(Instant date) {
    if (!dailyReady(date) || s.daily.total >= kMaxCount) return std::nullopt;
    // Chosen from the step before it advances below.
    Reward gift = dailyGift(s.daily.step);
    if (!acceptable(gift)) return std::nullopt;
    s.daily.last = dayKey(date);
    // Moves through 0 to 6 and wraps: 3 goes to 4, 6 to 0. A negative stored step is first brought
    // into range, so -1 counts as 6 and gives 0.
    s.daily.step = ((s.daily.step % 7 + 7) % 7 + 1) % 7;
    s.daily.total += 1;
    give(gift);
    return gift;
}

} // namespace nimbra
