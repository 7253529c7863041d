// The SQLite backend of the service tests; apart from service_fixture.cpp, which the desktop
// program's tests build too without SQLite.
#include <sqlite3.h>

#include "tests/service/service_fixture.h"

namespace glintara::service {

namespace fs = std::filesystem;

namespace {

std::string sqliteQuery(const std::vector<std::string> &storeArgs, const std::string &sql) {
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    std::string first;
    if (sqlite3_open(databaseOf(storeArgs).c_str(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000); // the service may be writing
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        int step = sqlite3_step(statement);
        if (step == SQLITE_ROW) {
            const unsigned char *text = sqlite3_column_text(statement, 0);
            first = text ? reinterpret_cast<const char *>(text) : "";
        } else if (step != SQLITE_DONE) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return first;
}

} // namespace

Backend sqliteBackend() {
    return {"sqlite",
            [](const fs::path &dir) {
                return std::vector<std::string>{"--db", (dir / "service.db").string()};
            },
            sqliteQuery, "accounts"};
}

} // namespace glintara::service
