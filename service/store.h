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
    nimbra::Holdings sent;
};

// Unavailable: the store can no longer keep what it is given (its file is gone); only a restart helps.
enum class SyncStatus { Ok, UnknownKey, Stale, Failed, Unavailable };

struct SyncAnswer {
    SyncStatus status = SyncStatus::Failed;
    Account account;
    std::int64_t lastSeq = 0; // Stale: the device's last applied seq, for the client to go past
};

// Where accounts and hello counts live; each sync is one transaction.
class Store {
public:
    virtual ~Store() = default;
    virtual SyncAnswer sync(const SyncCall &call) = 0;
    virtual bool hello(std::string_view utcDay, std::string_view game, std::string_view platform, bool first) = 0;
    virtual std::optional<nlohmann::json> stats() = 0; // [{day, game, platform, first, count}, ...]
    // At start, before any sync: whether the store takes this secret (takesSecret), keeping its
    // print when it does. Nothing when the store cannot be read or written.
    virtual std::optional<SecretBinding> bindSecret(const SecretOffer &offer) = 0;
};

} // namespace glintara::service
