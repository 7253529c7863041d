#include "service/account.h"

#include <gtest/gtest.h>

#include "meta/wallet_record.h"

namespace glintara::service {
namespace {

using nlohmann::json;

struct OnceCase {
    const char *name;
    std::optional<Applied> last;
    std::int64_t seq, delta;
    bool join;
    std::int64_t add;
    Applied kept;
};

TEST(GemsToAdd, AppliesEachSeqOnceAndRetriesOnlyTheDifference) {
    const OnceCase cases[] = {
        {"first sync of a device", std::nullopt, 1, 30, false, 30, {1, 30}},
        {"next seq", Applied{1, 30}, 2, 10, false, 10, {2, 10}},
        {"next seq spends", Applied{1, 30}, 2, -25, false, -25, {2, -25}},
        {"a skipped seq still applies", Applied{1, 30}, 5, 4, false, 4, {5, 4}},
        {"exact retry", Applied{3, 12}, 3, 12, false, 0, {3, 12}},
        {"retry after gems were gained", Applied{3, 12}, 3, 20, false, 8, {3, 20}},
        {"retry after gems were spent", Applied{3, 12}, 3, 5, false, -7, {3, 5}},
        {"stale duplicate", Applied{3, 12}, 2, 50, false, 0, {3, 12}},
        {"join restarts the count", Applied{7, 3}, 1, 40, true, 40, {1, 40}},
        {"retried join", Applied{1, 40}, 1, 40, true, 0, {1, 40}},
        {"join on a new device", std::nullopt, 1, 15, true, 15, {1, 15}},
    };
    for (const OnceCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gemsToAdd(c.last, c.seq, c.delta, c.join), c.add);
        Applied kept = appliedAfter(c.last, c.seq, c.delta, c.join);
        EXPECT_EQ(kept.seq, c.kept.seq);
        EXPECT_EQ(kept.delta, c.kept.delta);
    }
}

TEST(AddGems, NeverBelowZeroNorPastACount) {
    EXPECT_EQ(addGems(10, -3), 7);
    EXPECT_EQ(addGems(10, -30), 0);
    EXPECT_EQ(addGems(0, -1'000'000'000), 0);
    EXPECT_EQ(addGems(nimbra::kMaxCount - 1, 1'000'000'000), nimbra::kMaxCount);
}

Holdings holdings(std::vector<std::string> inv, json seasons, json daily) {
    Holdings h;
    h.inv = std::move(inv);
    h.seasons = std::move(seasons);
    h.daily = std::move(daily);
    return h;
}

TEST(MergeInto, UnionsInventoryInFirstSeenOrder) {
    Holdings account = holdings({"a", "b"}, json::object(), json::object());
    mergeInto(account, holdings({"c", "a", "d", "c"}, json::object(), json::object()));
    EXPECT_EQ(account.inv, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(MergeInto, StopsAddingAtTheBoundsAndNeverDropsWhatIsHeld) {
    Holdings account;
    for (std::size_t i = 0; i < kMaxInventory - 1; ++i) account.inv.push_back("i" + std::to_string(i));
    json tiers = json::array();
    for (std::size_t i = 0; i < kMaxClaimedTiers - 1; ++i) tiers.push_back(i);
    for (std::size_t i = 0; i < kMaxSeasons - 1; ++i) account.seasons["s" + std::to_string(i)] = json::object();
    account.seasons["s0"] = {{"pts", 1}, {"free", tiers}, {"prem", json::array()}};
    Holdings held = account;

    mergeInto(account, holdings({"new-a", "i0", "new-b"}, json::parse(R"({"s0": {"pts": 2, "free": [9000, 9001]},
        "late-a": {"pts": 3}, "late-b": {"pts": 4}})"),
                                json::object()));
    ASSERT_EQ(account.inv.size(), kMaxInventory);
    EXPECT_EQ(account.inv.back(), "new-a");
    EXPECT_TRUE(std::equal(held.inv.begin(), held.inv.end(), account.inv.begin()));
    EXPECT_EQ(account.seasons.size(), kMaxSeasons);
    EXPECT_TRUE(account.seasons.contains("late-a"));
    EXPECT_FALSE(account.seasons.contains("late-b"));
    EXPECT_EQ(account.seasons["s0"]["pts"], 2);
    ASSERT_EQ(account.seasons["s0"]["free"].size(), kMaxClaimedTiers);
    EXPECT_EQ(account.seasons["s0"]["free"].back(), 9000);
}

TEST(MergeInto, SeasonsTakeTheLargerPointsAndEveryClaimedTier) {
    Holdings account = holdings({}, json::parse(R"({"2026-winter": {"pts": 40, "free": [0, 2], "prem": []},
                                                    "2026-spring": {"pts": 5, "free": [], "prem": [1]}})"),
                                json::object());
    mergeInto(account, holdings({}, json::parse(R"({"2026-winter": {"pts": 25, "free": [1, 2], "prem": [0]},
                                                    "2026-summer": {"pts": 9, "free": [0], "prem": []}})"),
                                json::object()));
    EXPECT_EQ(account.seasons, json::parse(R"({"2026-winter": {"pts": 40, "free": [0, 2, 1], "prem": [0]},
                                               "2026-spring": {"pts": 5, "free": [], "prem": [1]},
                                               "2026-summer": {"pts": 9, "free": [0], "prem": []}})"));
}

TEST(MergeInto, DailyCycleWithTheLaterLastWinsWhole) {
    const json stored = {{"last", "2026-12-10"}, {"step", 3}, {"total", 9}};
    struct Case {
        const char *name;
        json sent, expected;
    } cases[] = {
        {"later",
         {{"last", "2026-12-11"}, {"step", 4}, {"total", 10}},
         {{"last", "2026-12-11"}, {"step", 4}, {"total", 10}}},
        {"same day keeps ours", {{"last", "2026-12-10"}, {"step", 6}, {"total", 20}}, stored},
        {"earlier", {{"last", "2026-12-09"}, {"step", 6}, {"total", 20}}, stored},
        {"none sent", json::object(), stored},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Holdings account = holdings({}, json::object(), stored);
        mergeInto(account, holdings({}, json::object(), c.sent));
        EXPECT_EQ(account.daily, c.expected);
    }
    Holdings fresh;
    mergeInto(fresh, holdings({}, json::object(), {{"last", "2026-12-01"}, {"step", 1}, {"total", 2}}));
    EXPECT_EQ(fresh.daily, json({{"last", "2026-12-01"}, {"step", 1}, {"total", 2}}));
}

} // namespace
} // namespace glintara::service
