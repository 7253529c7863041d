#include "meta/sync_merge.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "meta/holdings.h"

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

// The answer's holdings, read as leniently as a stored wallet; only items the catalogue knows may join.
Holdings answeredHoldings(const json &response, const std::vector<CatalogueItem> &catalogue) {
    Holdings holdings = holdingsFromJson(response);
    std::erase_if(holdings.inv, [&](const std::string &id) {
        return std::none_of(catalogue.begin(), catalogue.end(),
                            [&](const CatalogueItem &item) { return item.id == id; });
    });
    return holdings;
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
    Holdings held{std::move(wallet.inv), std::move(wallet.seasons), std::move(wallet.daily)};
    mergeHoldings(held, answeredHoldings(response, catalogue), HoldingsBounds{});
    wallet.inv = std::move(held.inv);
    wallet.seasons = std::move(held.seasons);
    wallet.daily = std::move(held.daily);
    return true;
}

} // namespace nimbra
