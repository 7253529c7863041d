/*
 * Pins how an account is turned into the four text columns of its row and back. accountRow writes
 * the columns, accountFromRow parses them into an account or gives nothing, and accountJson serves
 * as the common form in which two accounts are compared. The first test holds the exact text and
 * the round trip, the second the refusal of rows with a bad column.
 */
#include "service/account_json.h"

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

using nlohmann::json;

// The row texts as the service has always written them: databases already in use read the same.
TEST(AccountRow, WritesTheStoredFormAndReadsItBack) {
    Account account{42, {}};
    account.holdings.inv = {"board-frost", "fx-snow"};
    account.holdings.seasons["winter-2026"] = {40, {0, 2}, {}};
    account.holdings.daily = {"2026-12-10", 3, 10};
    AccountRow row = accountRow(account);
    // Gems are a column of text like the others, so the number is compared as a string.
    EXPECT_EQ(row.gems, "42");
    EXPECT_EQ(row.inv, R"(["board-frost","fx-snow"])");
    // The comparison is by exact text: nlohmann's json sorts object keys and dumps without spaces,
    // so pts comes last although it is the first field set above.
    EXPECT_EQ(row.seasons, R"({"winter-2026":{"free":[0,2],"prem":[],"pts":40}})");
    EXPECT_EQ(row.daily, R"({"last":"2026-12-10","step":3,"total":10})");
    EXPECT_EQ(accountJson(account).dump(), R"({"daily":{"last":"2026-12-10","step":3,"total":10},"gems":42,)"
                                           R"("inv":["board-frost","fx-snow"],)"
                                           R"("seasons":{"winter-2026":{"free":[0,2],"prem":[],"pts":40}}})");

    // PostgreSQL gives jsonb back spaced and reordered.
    for (const AccountRow &stored : {row, AccountRow{"42", R"(["board-frost", "fx-snow"])",
                                                     R"({"winter-2026": {"pts": 40, "free": [0, 2], "prem": []}})",
                                                     R"({"last": "2026-12-10", "step": 3, "total": 10})"}}) {
        // Both forms must give the same account. Comparing through accountJson ignores the spacing
        // and key order of the stored text.
        std::optional<Account> read = accountFromRow(stored);
        ASSERT_TRUE(read);
        EXPECT_EQ(accountJson(*read), accountJson(account));
    }

    Account fresh;
    // An account with no daily record writes an empty object, not one with blank fields, and that
    // object must read back as the same empty state.
    EXPECT_EQ(accountJson(fresh).dump(), R"({"daily":{},"gems":0,"inv":[],"seasons":{}})");
    std::optional<Account> empty = accountFromRow(accountRow(fresh));
    ASSERT_TRUE(empty);
    EXPECT_EQ(accountJson(*empty), accountJson(fresh));
}

TEST(AccountRow, ARowTheServiceWouldNotWriteIsRefusedWhole) {
    const AccountRow sound{"42", R"(["fx-snow"])", R"({"w": {"pts": 4, "free": [0], "prem": []}})",
                           R"({"last": "2026-12-10", "step": 3, "total": 10})"};
    // The base row has to be accepted first; otherwise the refusals below would prove nothing
    // about the column that was changed.
    ASSERT_TRUE(accountFromRow(sound));
    // Copies the sound row and replaces one column, chosen by member pointer, so each case differs
    // from an accepted row in that column only.
    auto with = [&](std::string AccountRow::*column, const char *text) {
        AccountRow row = sound;
        row.*column = text;
        return row;
    };
    // An oversized or negative gem count is refused here, not clamped as applySync does with a
    // balance. An empty daily text is refused too, although an empty object is accepted.
    const struct {
        const char *name;
        AccountRow row;
    } cases[] = {
        {"gems empty", with(&AccountRow::gems, "")},
        {"gems text", with(&AccountRow::gems, "lots")},
        {"gems fraction", with(&AccountRow::gems, "4.5")},
        {"gems negative", with(&AccountRow::gems, "-1")},
        {"gems past a count", with(&AccountRow::gems, "9007199254740993")},
        {"inv not JSON", with(&AccountRow::inv, R"(["fx-snow")")},
        {"inv an object", with(&AccountRow::inv, "{}")},
        {"inv null", with(&AccountRow::inv, "null")},
        {"inv holding a number", with(&AccountRow::inv, "[7]")},
        {"seasons a list", with(&AccountRow::seasons, "[]")},
        {"season a number", with(&AccountRow::seasons, R"({"w": 3})")},
        {"season pts text", with(&AccountRow::seasons, R"({"w": {"pts": "4"}})")},
        {"daily text", with(&AccountRow::daily, R"("2026-12-10")")},
        {"daily last a number", with(&AccountRow::daily, R"({"last": 20261210})")},
        {"daily empty text", with(&AccountRow::daily, "")},
    };
    // Bad text must come back as an empty result, not as an exception, which would end the test
    // before the remaining cases ran.
    for (const auto &c : cases) EXPECT_FALSE(accountFromRow(c.row)) << c.name;
}

} // namespace
} // namespace glintara::service
