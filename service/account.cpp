#include "service/account.h"

#include <algorithm>

#include "meta/wallet_record.h"

namespace glintara::service {

std::optional<Applied> applySync(Account &account, const std::optional<Applied> &last, const SyncCall &call) {
    if (last && !call.join && call.seq < last->seq) return std::nullopt;
    // A retry takes back what its seq changed before: measured against what was asked, a retry of a
    // spend the clamp cut short would give gems back.
    std::int64_t undone = last && call.seq == last->seq ? last->delta : 0;
    std::int64_t before = account.gems;
    account.gems = std::clamp<std::int64_t>(before - undone + call.delta, 0, nimbra::kMaxCount);
    nimbra::mergeHoldings(account.holdings, call.sent, kAccountBounds);
    return Applied{call.seq, undone + account.gems - before};
}

} // namespace glintara::service
