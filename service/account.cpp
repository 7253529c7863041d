#include "service/account.h"

#include <algorithm>
#include <unordered_set>

#include "meta/wallet_record.h"

namespace glintara::service {
namespace {

using nlohmann::json;

bool isNewSeq(const std::optional<Applied> &last, std::int64_t seq, bool join) {
    return !last || seq > last->seq || (join && seq != last->seq);
}

std::int64_t countOr0(const json &object, const char *name) {
    auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

std::string textOrEmpty(const json &object, const char *name) {
    auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

json tiers(const json &progress, const char *name) {
    auto found = progress.find(name);
    return found != progress.end() && found->is_array() ? *found : json::array();
}

void addMissingTiers(json &mine, const json &theirs) {
    for (const json &tier : theirs) {
        if (mine.size() >= kMaxClaimedTiers) return;
        if (tier.is_number_integer() && std::find(mine.begin(), mine.end(), tier) == mine.end()) mine.push_back(tier);
    }
}

void mergeSeasons(json &account, const json &sent) {
    if (!account.is_object()) account = json::object();
    if (!sent.is_object()) return;
    for (const auto &[key, theirs] : sent.items()) {
        if (!theirs.is_object()) continue;
        if (!account.contains(key) && account.size() >= kMaxSeasons) continue;
        json mine = account.contains(key) && account[key].is_object() ? account[key] : json::object();
        json free = tiers(mine, "free"), prem = tiers(mine, "prem");
        addMissingTiers(free, tiers(theirs, "free"));
        addMissingTiers(prem, tiers(theirs, "prem"));
        account[key] = {
            {"pts", std::max(countOr0(mine, "pts"), countOr0(theirs, "pts"))}, {"free", free}, {"prem", prem}};
    }
}

void mergeDaily(json &account, const json &sent) {
    if (!account.is_object()) account = json::object();
    if (!sent.is_object()) return;
    std::string last = textOrEmpty(sent, "last");
    if (last.empty() || last <= textOrEmpty(account, "last")) return;
    account = {{"last", last}, {"step", countOr0(sent, "step")}, {"total", countOr0(sent, "total")}};
}

} // namespace

std::int64_t gemsToAdd(const std::optional<Applied> &last, std::int64_t seq, std::int64_t delta, bool join) {
    if (isNewSeq(last, seq, join)) return delta;
    if (seq == last->seq) return delta - last->delta;
    return 0;
}

Applied appliedAfter(const std::optional<Applied> &last, std::int64_t seq, std::int64_t delta, bool join) {
    if (isNewSeq(last, seq, join) || seq == last->seq) return {seq, delta};
    return *last;
}

void mergeInto(Holdings &account, const Holdings &sent) {
    // A set keeps a 10,000-item union linear.
    std::unordered_set<std::string> held(account.inv.begin(), account.inv.end());
    for (const std::string &id : sent.inv) {
        if (account.inv.size() >= kMaxInventory) break;
        if (held.insert(id).second) account.inv.push_back(id);
    }
    mergeSeasons(account.seasons, sent.seasons);
    mergeDaily(account.daily, sent.daily);
}

std::int64_t addGems(std::int64_t balance, std::int64_t add) {
    return std::clamp<std::int64_t>(balance + add, 0, nimbra::kMaxCount);
}

} // namespace glintara::service
