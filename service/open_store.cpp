/*
 * Chooses the database behind the Store interface by the address's prefix alone.
 */
#include "service/open_store.h"

#include "service/pg_store.h"
#include "service/sqlite_store.h"

namespace glintara::service {

bool isPgAddress(const std::string &where) {
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<Store> openStore(const std::string &where, std::string &error) {
    return isPgAddress(where) ? openPgStore(where, error) : openSqliteStore(where, error);
}

} // namespace glintara::service
