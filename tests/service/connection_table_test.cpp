// The open-connection table as the connections use it: a connection let go of may end at once,
// and its end removes it from the table.
#include <gtest/gtest.h>

#include <vector>

#include "service/connection_table.h"

namespace glintara::service {
namespace {

// Opens a connection whose Close ends it on the spot, as the last reference to a connection
// being dropped does; the ids it ended go to `ended`.
ConnectionTable::Id openEnding(ConnectionTable &table, const std::string &address,
                               std::vector<ConnectionTable::Id> &ended) {
    auto id = std::make_shared<ConnectionTable::Id>(0);
    std::optional<ConnectionTable::Id> opened = table.open(address, [&table, &ended, id] {
        ended.push_back(*id);
        table.remove(*id);
    });
    EXPECT_TRUE(opened);
    *id = opened.value_or(0);
    return *id;
}

TEST(ConnectionTable, AConnectionThatEndsWhenClosedIsLetGoWithoutAHang) {
    ConnectionTable table(2, 0);
    std::vector<ConnectionTable::Id> ended;
    ConnectionTable::Id first = openEnding(table, "10.0.0.1", ended);
    ConnectionTable::Id second = openEnding(table, "10.0.0.2", ended);
    table.idle(first);
    table.idle(second);

    // Full: the one idle longest makes room.
    openEnding(table, "10.0.0.3", ended);
    EXPECT_EQ(ended, std::vector<ConnectionTable::Id>{first});
    EXPECT_EQ(table.size(), 2u);

    // A stop closes the rest, each ending as it is closed.
    table.closeAll();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(table.size(), 0u);
}

TEST(ConnectionTable, WithNoneIdleANewConnectionIsRefusedAndFromOneAddressTheCapIsItsOwn) {
    ConnectionTable table(10, 2);
    std::vector<ConnectionTable::Id> ended;
    ConnectionTable::Id a = openEnding(table, "10.0.0.1", ended);
    openEnding(table, "10.0.0.1", ended);
    EXPECT_FALSE(table.open("10.0.0.1", [] {}));
    EXPECT_TRUE(table.open("10.0.0.2", [] {}));
    table.idle(a);
    EXPECT_TRUE(table.open("10.0.0.1", [] {}));
    EXPECT_EQ(ended, std::vector<ConnectionTable::Id>{a});
}

} // namespace
} // namespace glintara::service
