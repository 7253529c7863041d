/*
 * Joins pend, the item count, the seasons' JSON and daily.last with bars; sorted map keys make
 * equal seasons give equal text.
 */
#include "meta/wallet_sig.h"

namespace nimbra {

std::string sig(const WalletRecord &wallet) {
    nlohmann::json seasons = nlohmann::json::object();
    for (const auto &[key, progress] : wallet.seasons) seasons[key] = seasonProgressJson(progress);
    return std::to_string(wallet.pend) + "|" + std::to_string(wallet.inv.size()) + "|" +
           seasons.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "|" + wallet.daily.last;
}

} // namespace nimbra
