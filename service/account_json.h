#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/store.h"

namespace glintara::service {

// The account as a sync's answer gives it: {gems, inv, seasons, daily}, daily {} before a claim.
nlohmann::json accountJson(const Account &account);

// An account row as both stores keep it: gems, and inv, seasons and daily as JSON, all as text.
struct AccountRow {
    std::string gems, inv, seasons, daily;
};

AccountRow accountRow(const Account &account);
// Nothing for a row this service would not have written, so that a damaged row fails its syncs
// instead of being read as empty and written back so.
std::optional<Account> accountFromRow(const AccountRow &row);

} // namespace glintara::service
