/*
 * Checks how one player's holdings are merged into another's: inventory, season progress and the
 * daily cycle. Each test parses two JSON texts into Holdings, merges the second into the first in
 * place, and compares the result directly or turned back into JSON by asJson. The first side is
 * the one held, and its order and unknown fields survive. Default bounds are passed except in the
 * last test, which sets tight ones and merges twice into the same holdings.
 */
#include "meta/holdings.h"

#include <gtest/gtest.h>

#include "meta/wallet_record.h"

namespace nimbra {
namespace {

using nlohmann::json;

// json::parse throws on malformed text, so a typo in a fixture fails its test instead of giving
// empty holdings.
Holdings holdings(const char *text) { return holdingsFromJson(json::parse(text)); }

// `seasons` starts as an object so that no seasons compare as {} and not as null. The daily part
// starts from the unknown fields and has the known ones written over them, so both kinds take part
// in the comparison.
json asJson(const Holdings &h) {
    json seasons = json::object();
    for (const auto &[key, progress] : h.seasons) seasons[key] = seasonProgressJson(progress);
    json daily = h.daily.extra;
    daily["last"] = h.daily.last;
    daily["step"] = h.daily.step;
    daily["total"] = h.daily.total;
    return {{"inv", h.inv}, {"seasons", seasons}, {"daily", daily}};
}

TEST(MergeHoldings, UnionsInventoryInFirstSeenOrder) {
    Holdings into = holdings(R"({"inv": ["a", "b"]})");
    // "c" is sent twice but added once, and "a" keeps its place at the front.
    mergeHoldings(into, holdings(R"({"inv": ["c", "a", "d", "c"]})"), {});
    EXPECT_EQ(into.inv, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(MergeHoldings, SeasonsTakeTheLargerPointsAndEveryClaimedTier) {
    Holdings into = holdings(R"({"seasons": {"2026-winter": {"pts": 40, "free": [0, 2], "prem": [], "mine": 1},
                                             "2026-spring": {"pts": 5, "free": [], "prem": [1]}}})");
    mergeHoldings(into, holdings(R"({"seasons": {"2026-winter": {"pts": 25, "free": [1, 2], "prem": [0], "theirs": 1},
                                                 "2026-summer": {"pts": 9, "free": [0], "theirs": 1}}})"),
                  {});
    // Fields this build does not know stay with the side that had them.
    EXPECT_EQ(asJson(into)["seasons"], json::parse(R"({
        "2026-winter": {"pts": 40, "free": [0, 2, 1], "prem": [0], "mine": 1},
        "2026-spring": {"pts": 5, "free": [], "prem": [1]},
        "2026-summer": {"pts": 9, "free": [0], "prem": []}})"));
}

// Last, step and total come from one side together and are never mixed or added up. On the same
// day the held side stays even against a higher step. The unknown field "kept" remains with the
// held side even when the other cycle wins.
TEST(MergeHoldings, DailyCycleWithTheLaterLastWinsWhole) {
    const char *held = R"({"daily": {"last": "2026-12-10", "step": 3, "total": 9, "kept": true}})";
    const json heldDaily = {{"last", "2026-12-10"}, {"step", 3}, {"total", 9}, {"kept", true}};
    const struct {
        const char *name, *into, *from;
        json expected;
    } cases[] = {
        {"later",
         held,
         R"({"daily": {"last": "2026-12-11", "step": 4, "total": 10}})",
         {{"last", "2026-12-11"}, {"step", 4}, {"total", 10}, {"kept", true}}},
        {"same day keeps ours", held, R"({"daily": {"last": "2026-12-10", "step": 6, "total": 20}})", heldDaily},
        {"earlier", held, R"({"daily": {"last": "2026-12-09", "step": 6, "total": 20}})", heldDaily},
        {"none sent", held, R"({})", heldDaily},
        {"first claim",
         R"({})",
         R"({"daily": {"last": "2026-12-01", "step": 1, "total": 2}})",
         {{"last", "2026-12-01"}, {"step", 1}, {"total", 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Holdings into = holdings(c.into);
        mergeHoldings(into, holdings(c.from), {});
        EXPECT_EQ(asJson(into)["daily"], c.expected);
    }
}

// A small account: two items, two seasons, two tiers per track.
TEST(MergeHoldings, PastTheBoundsAddsNothingNewAndDropsNothingHeld) {
    const HoldingsBounds bounds{2, 2, 2};
    // The prem track already holds three tiers against a bound of two: none is dropped, and the
    // sent tier 3 is refused. The free track has room for 5, then 6 no longer fits. Season "t"
    // takes the second place, so "u" is left out.
    Holdings into = holdings(R"({"inv": ["a"], "seasons": {"s": {"pts": 1, "free": [0], "prem": [0, 1, 2]}}})");
    mergeHoldings(into, holdings(R"({"inv": ["b", "a", "c"],
        "seasons": {"s": {"pts": 7, "free": [5, 0, 6], "prem": [3]}, "t": {"pts": 2}, "u": {"pts": 3}}})"),
                  bounds);
    EXPECT_EQ(into.inv, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(asJson(into)["seasons"], json::parse(R"({
        "s": {"pts": 7, "free": [0, 5], "prem": [0, 1, 2]},
        "t": {"pts": 2, "free": [], "prem": []}})"));

    // At the bounds, or past them (a bound lowered later): all that is held stays, and a season
    // held still merges.
    mergeHoldings(into, holdings(R"({"inv": ["d"], "seasons": {"s": {"pts": 9}, "v": {"pts": 1}}})"), bounds);
    EXPECT_EQ(into.inv.size(), 2u);
    EXPECT_EQ(into.seasons.size(), 2u);
    // operator[] would create a missing season, so the size is checked before this line.
    EXPECT_EQ(into.seasons["s"].pts, 9);
    EXPECT_EQ(into.seasons["s"].prem.size(), 3u);
}

} // namespace
} // namespace nimbra
