#include "service/account.h"

#include <algorithm>

#include "meta/wallet_record.h"

namespace glintara::service {
namespace {

bool isNewSeq(const std::optional<Applied> &last, const SyncCall &call) {
    return !last || call.seq > last->seq || (call.join && call.seq != last->seq);
}

std::int64_t gemsToAdd(const std::optional<Applied> &last, const SyncCall &call) {
    if (isNewSeq(last, call)) return call.delta;
    if (call.seq == last->seq) return call.delta - last->delta;
    return 0;
}

// A stale duplicate leaves the row as it was.
Applied appliedAfter(const std::optional<Applied> &last, const SyncCall &call) {
    if (isNewSeq(last, call) || call.seq == last->seq) return {call.seq, call.delta};
    return *last;
}

} // namespace

Applied applySync(Account &account, const std::optional<Applied> &last, const SyncCall &call) {
    account.gems = std::clamp<std::int64_t>(account.gems + gemsToAdd(last, call), 0, nimbra::kMaxCount);
    nimbra::mergeHoldings(account.holdings, call.sent, kAccountBounds);
    return appliedAfter(last, call);
}

} // namespace glintara::service
