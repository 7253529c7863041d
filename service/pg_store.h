#pragma once
#include <memory>
#include <string>

#include "service/store.h"

namespace glintara::service {

// Accounts and hello counts on a PostgreSQL server (or a compatible database), so several service
// processes can share one. Creates the tables when absent; nullptr and a one-line `error` when the
// server cannot be reached or refuses the schema.
std::unique_ptr<Store> openPgStore(const std::string &conninfo, std::string &error);

} // namespace glintara::service
