/*
 * Passes calls to the wrapped store and counts each outcome before returning the answer unchanged.
 */
#include "service/counted_store.h"

namespace glintara::service {

SyncAnswer CountedStore::sync(const SyncCall &call) {
    SyncAnswer answer = store_.sync(call);
    switch (answer.status) {
    // A retried sync is counted apart from an applied one, though both end in Ok.
    case SyncStatus::Ok: metrics_.countSync(answer.retried ? SyncOutcome::Retry : SyncOutcome::Applied); break;
    case SyncStatus::UnknownKey: metrics_.countSync(SyncOutcome::UnknownKey); break;
    case SyncStatus::Stale: metrics_.countSync(SyncOutcome::Stale); break;
    case SyncStatus::Failed:
    // Both count twice, as a failed sync and as a store error.
    case SyncStatus::Unavailable:
        metrics_.countSync(SyncOutcome::Failed);
        metrics_.countStoreError();
        break;
    case SyncStatus::MayNotCreate: break; // refused by the address's rate, seen as 429 in the requests
    }
    return answer;
}

bool CountedStore::hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) {
    bool counted = store_.hello(utcDay, game, platform, first);
    counted ? metrics_.countHello() : metrics_.countStoreError();
    return counted;
}

std::optional<bool> CountedStore::helloAtOnce(std::string_view utcDay, std::string_view game,
                                               std::string_view platform, bool first) {
    std::optional<bool> counted = store_.helloAtOnce(utcDay, game, platform, first);
    // Nothing is counted when the store gives no answer at once: the caller then goes through
    // hello(), which does the counting, so one hello never counts twice. An answer of false is a
    // store error.
    if (counted) *counted ? metrics_.countHello() : metrics_.countStoreError();
    return counted;
}

std::optional<nlohmann::json> CountedStore::stats() {
    std::optional<nlohmann::json> counts = store_.stats();
    if (!counts) metrics_.countStoreError();
    return counts;
}

} // namespace glintara::service
