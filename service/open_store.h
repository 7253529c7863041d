#pragma once
#include <memory>
#include <string>

#include "service/store.h"

namespace glintara::service {

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file path.
bool isPgAddress(const std::string &where);
std::unique_ptr<Store> openStore(const std::string &where, std::string &error);

} // namespace glintara::service
