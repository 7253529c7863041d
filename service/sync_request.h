#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "service/account.h"
#include "service/store.h"

namespace glintara::service {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::int64_t kMaxDelta = 1'000'000'000;

// A sync body read and checked; `call.keyHash` is left for the caller, who holds the secret.
struct SyncRequest {
    std::string player; // the key in a stored form
    SyncCall call;
};

// The body of POST /api/sync, or a short reason why it is refused.
std::variant<SyncRequest, std::string> parseSyncRequest(std::string_view body);

// The inv, seasons and daily of a sync body, or of a stored account, which keeps them in the same form;
// fields the account does not keep are dropped.
std::variant<nimbra::Holdings, std::string> readHoldings(const nlohmann::json &object);

// 1 to 64 characters of a-z, 0-9 and "-": game, item and season ids.
bool isId(std::string_view text);

} // namespace glintara::service
