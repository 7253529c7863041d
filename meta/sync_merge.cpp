#include "meta/sync_merge.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nimbra {
namespace {

using nlohmann::json;

bool within(std::int64_t n) { return n >= -kMaxCount && n <= kMaxCount; }

// The account's balance; a service that answers without one is treated as silent.
std::optional<std::int64_t> balanceOf(const json &response) {
    auto gems = response.find("gems");
    if (gems == response.end() || !gems->is_number()) return std::nullopt;
    std::int64_t n = 0;
    if (gems->is_number_integer()) return readCount(*gems, n) ? std::optional(n) : std::nullopt;
    double x = gems->get<double>();
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(kMaxCount)) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(x + 0.5));
}

const json *field(const json &object, const char *name) {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::int64_t countOr0(const json *value) {
    std::int64_t n = 0;
    if (value) readCount(*value, n);
    return n;
}

void addMissing(std::vector<std::int64_t> &local, const json *service) {
    if (!service || !service->is_array()) return;
    for (const json &entry : *service) {
        std::int64_t i = 0;
        if (readCount(entry, i) && std::find(local.begin(), local.end(), i) == local.end()) local.push_back(i);
    }
}

void mergeInventory(WalletRecord &wallet, const json *inv, const std::vector<CatalogueItem> &catalogue) {
    if (!inv || !inv->is_array()) return;
    for (const json &entry : *inv) {
        if (!entry.is_string()) continue;
        const std::string &id = entry.get_ref<const std::string &>();
        bool held = std::find(wallet.inv.begin(), wallet.inv.end(), id) != wallet.inv.end();
        bool known =
            std::any_of(catalogue.begin(), catalogue.end(), [&](const CatalogueItem &item) { return item.id == id; });
        if (!held && known) wallet.inv.push_back(id);
    }
}

void mergeSeasons(WalletRecord &wallet, const json *seasons) {
    if (!seasons || !seasons->is_object()) return;
    for (const auto &[key, service] : seasons->items()) {
        if (!service.is_object()) continue;
        SeasonProgress &local = wallet.seasons[key];
        local.pts = std::max(local.pts, countOr0(field(service, "pts")));
        addMissing(local.free, field(service, "free"));
        addMissing(local.prem, field(service, "prem"));
    }
}

// A later cycle elsewhere wins whole; the same day or an earlier one leaves ours.
void mergeDaily(WalletRecord &wallet, const json *daily) {
    if (!daily || !daily->is_object()) return;
    const json *last = field(*daily, "last");
    if (!last || !last->is_string()) return;
    const std::string &serviceLast = last->get_ref<const std::string &>();
    if (serviceLast.empty() || serviceLast <= wallet.daily.last) return;
    wallet.daily.last = serviceLast;
    wallet.daily.step = countOr0(field(*daily, "step"));
    wallet.daily.total = countOr0(field(*daily, "total"));
}

} // namespace

bool mergeSync(WalletRecord &wallet, const SentSync &sent, const json &response,
               const std::vector<CatalogueItem> &catalogue) {
    if (!response.is_object() || !within(sent.pend) || !within(sent.seq)) return false;
    std::optional<std::int64_t> balance = balanceOf(response);
    if (!balance) return false;

    // What the request carried is now in the account; what changed since stays pending.
    wallet.pend -= sent.pend;
    wallet.gems = std::max<std::int64_t>(0, *balance + wallet.pend);
    wallet.synced = true;
    wallet.seq = sent.seq;
    mergeInventory(wallet, field(response, "inv"), catalogue);
    mergeSeasons(wallet, field(response, "seasons"));
    mergeDaily(wallet, field(response, "daily"));
    return true;
}

} // namespace nimbra
