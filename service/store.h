#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/holdings.h"
#include "service/secret_print.h"

namespace glintara::service {

struct Account {
    std::int64_t gems = 0;
    nimbra::Holdings holdings;
};

struct SyncCall {        // a validated request
    std::string keyHash; // keyed BLAKE2b of the player key, hex; never the key
    std::string device, game;
    std::int64_t delta = 0, seq = 0;
    bool join = false;
    bool mayCreate = true; // false: the caller's address has made its new accounts for now
    nimbra::Holdings sent;
};

// Unavailable: the store can no longer keep what it is given (its file is gone); only a restart helps.
// MayNotCreate: the key has no account and the call may not create one; nothing was written.
enum class SyncStatus { Ok, UnknownKey, Stale, Failed, Unavailable, MayNotCreate };

struct SyncAnswer {
    SyncStatus status = SyncStatus::Failed;
    Account account;
    std::int64_t lastSeq = 0; // Stale: the device's last applied seq, for the client to go past
    bool created = false;     // Ok: this sync made the account
    bool retried = false;     // Ok: the device's last seq again (the answer to it was lost)
};

// Hello counts stay bounded whatever the clients send: per (day, game, platform, first) for the
// last kHelloDays days, with at most kHelloGamesPerDay game ids a day and the hellos of any further
// game under kOtherGames (which is no game id). A day that has ended is also summed per (day,
// platform, first), and that sum is kept for good: the store's writer does it, and drops the
// older detail, at the first hello it counts of each day.
constexpr int kHelloDays = 90;
constexpr int kHelloGamesPerDay = 32;
constexpr const char *kOtherGames = "*";

// Where accounts and hello counts live; each sync is one transaction.
class Store {
public:
    virtual ~Store() = default;
    virtual SyncAnswer sync(const SyncCall &call) = 0;
    virtual bool hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) = 0;
    // A hello taken only if that needs no wait for the database: what hello() would answer, or
    // nothing (and nothing counted) when it would wait. SQLite queues hellos while its queue is
    // short; PostgreSQL's always wait for their batch.
    virtual std::optional<bool> helloAtOnce(std::string_view utcDay, std::string_view game, std::string_view platform,
                                            bool first) = 0;
    // [{day, game, platform, first, count}, ...] by day: the detail rows of the days that still
    // have them, the sums (with game kOtherGames) of the older days.
    virtual std::optional<nlohmann::json> stats() = 0;
    // At start, before any sync: whether the store takes this secret (takesSecret), keeping its
    // print when it does. Nothing when the store cannot be read or written.
    virtual std::optional<SecretBinding> bindSecret(const SecretOffer &offer) = 0;
    // Whether the database answers a trivial query; for the health check.
    virtual bool answers() = 0;
    // Calls waiting for the database now; for the metrics.
    virtual std::size_t queued() = 0;
};

} // namespace glintara::service
