#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "service/address_limiter.h"
#include "service/key_hash.h"
#include "service/store.h"

namespace glintara::service {

// What the routes share, set up once at start.
struct ServiceContext {
    Store &store;
    KeyHasher hasher;
    std::string seasonsText;               // the season file as served
    std::optional<std::string> statsToken; // none: /api/stats is not offered
    std::filesystem::path releases, web;   // canonical folders; empty: not served
    // Per client address and minute: enough for a household behind one address, not for a flood.
    AddressLimiter joins{20};     // each tries a typed key
    AddressLimiter hellos{60};    // each is counted in a row
    AddressLimiter creations{10}; // syncs that make an account
};

} // namespace glintara::service
