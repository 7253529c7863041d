#pragma once
#include <memory>
#include <string>

#include "service/store.h"

namespace glintara::service {

// Accounts and hello counts in one SQLite file (WAL), created with its tables on first start.
// Nothing, and a one-line `error`, when the file cannot be opened.
std::unique_ptr<Store> openSqliteStore(const std::string &path, std::string &error);

} // namespace glintara::service
