#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/ports/http.h"
#include "base/ports/secure_random.h"
#include "base/ports/storage.h"
#include "meta/sync_merge.h"
#include "meta/wallet_record.h"

namespace nimbra {

enum class SyncResult { Ok, Offline, Unknown };

struct SyncOptions {
    std::optional<std::string> join; // a typed key to join
    bool keepalive = false;          // the page may be closing
};

// One sync request as taken from the wallet when the sync starts, and what it carried.
struct SyncRequest {
    nlohmann::ordered_json body; // game, delta, seq, inv, seasons, daily, join[, player]
    SentSync sent;
};

// The whole balance goes on a wallet's first sync, to its own key or a joined one; after that only
// the pending change. Every sync takes the next seq of the device, a join too.
SyncRequest syncRequest(const WalletRecord &wallet, std::string_view game, const std::optional<std::string> &join);

// What the service said to one request: its parsed answer, "unknown" (404), "stale" (409: a later
// sync of this device came first, nothing was applied), or nothing (no key, no connection, another
// failure, a body that is not JSON).
struct PostSyncAnswer {
    enum class Kind { Answer, Unknown, Stale, Nothing } kind = Kind::Nothing;
    nlohmann::json body;
    std::int64_t lastSeq = 0; // Stale: the last seq of this device the service applied
};

struct SyncPorts {
    glintara::Http &http;
    glintara::Storage &storage;
    glintara::SecureRandom &random;
};

// POST <base>/api/sync with the body's player (else this device's key) and the device id.
void postSync(SyncPorts ports, std::string_view base, nlohmann::ordered_json body, bool keepalive,
              std::function<void(const PostSyncAnswer &)> done);

} // namespace nimbra
