// The season reward track: thresholds by season length, coins, one-slot hosts.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "meta/track.h"

namespace nimbra {
namespace {

using nlohmann::json;

// A host with a single look slot. It lacks the second slot that supplies the sparkle looks in the
// gameSlots() track, so buildTrack has to pay something else on those tiers.
const std::vector<LookSlot> kOneSlot = {{"board", "Boards", "board"}};

// The day has to be a date that falls inside a built-in season, because both lookups are
// dereferenced straight away.
ActiveSeason seasonOf(const char *day) { return *activeSeason(builtinSeasonFile(), *localNoon(day)); }

// Only the day count changes and the rest of the winter season stays as it was, so any shift in
// the thresholds comes from the length alone.
ActiveSeason winterOfDays(int days) {
    ActiveSeason season = seasonOf("2026-12-29");
    season.days = days;
    return season;
}

// Turns a track into one JSON value so that a single comparison covers both lanes of every tier.
// The order of tiers counts, the order of keys inside a tier does not.
json trackJson(const std::vector<TrackTier> &tiers) {
    json out = json::array();
    for (const TrackTier &tier : tiers) out.push_back(trackTierJson(tier));
    return out;
}

TEST(Track, WinterForThisGame) {
    json expected = json::parse(R"([
        {"pts":10,"free":{"gems":20},"premium":null},
        {"pts":25,"free":{"gems":20},"premium":{"item":"winter-board-deluxe"}},
        {"pts":45,"free":{"item":"winter-board"},"premium":null},
        {"pts":70,"free":{"gems":30},"premium":{"gems":80}},
        {"pts":100,"free":{"gems":40},"premium":null},
        {"pts":135,"free":{"item":"fx-winter"},"premium":{"gems":100}},
        {"pts":175,"free":{"gems":40},"premium":null},
        {"pts":220,"free":{"gems":70},"premium":{"item":"winter-sparkle-deluxe"}},
        {"pts":270,"free":{"gems":60},"premium":null},
        {"pts":330,"free":{"item":"winter-sparkle"},"premium":{"item":"fx-winter-gold"}}])");
    // Without a coin name every currency reward stays in gems.
    std::vector<TrackTier> track = buildTrack(seasonOf("2026-12-29"), gameSlots(), std::nullopt);
    EXPECT_EQ(trackJson(track), expected);
    // The totals are a second check on the economy, so a changed reward has to be matched here
    // too: 20+20+30+40+40+70+60 = 280 free and 80+100 = 180 premium. Item tiers add nothing.
    std::int64_t free = 0, premium = 0;
    for (const TrackTier &tier : track) {
        if (tier.free.kind == Reward::Kind::Gems) free += tier.free.amount;
        if (tier.premium && tier.premium->kind == Reward::Kind::Gems) premium += tier.premium->amount;
    }
    EXPECT_EQ(free, 280);
    EXPECT_EQ(premium, 180);
}

// The expected numbers fit a scale of days/45, held between 0.25 and 1, with halves rounded up.
// For 29 days the last tier is 330 × 29/45 = 212.67, so 213. At 11 days the ratio 0.244 falls
// under the floor, so 330 × 0.25 = 82.5 gives 83, the same as for 1 day.
TEST(Track, ThresholdsByLength) {
    struct Case {
        int days;
        std::vector<int> pts;
    };
    const Case cases[] = {
        {90, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}}, {45, {10, 25, 45, 70, 100, 135, 175, 220, 270, 330}},
        {44, {10, 24, 44, 68, 98, 132, 171, 215, 264, 323}},  {29, {6, 16, 29, 45, 64, 87, 113, 142, 174, 213}},
        {14, {3, 8, 14, 22, 31, 42, 54, 68, 84, 103}},        {12, {3, 7, 12, 19, 27, 36, 47, 59, 72, 88}},
        {11, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},         {1, {3, 6, 11, 18, 25, 34, 44, 55, 68, 83}},
    };
    for (const Case &c : cases) {
        std::vector<int> pts;
        for (const TrackTier &tier : buildTrack(winterOfDays(c.days), gameSlots(), std::nullopt))
            pts.push_back(tier.pts);
        EXPECT_EQ(pts, c.pts) << c.days << " days";
    }
    // The built-in events by their own windows.
    EXPECT_EQ(buildTrack(seasonOf("2027-02-08"), gameSlots(), std::nullopt)[9].pts, 213); // Ramadan, 29 days
    EXPECT_EQ(buildTrack(seasonOf("2027-10-20"), gameSlots(), std::nullopt)[9].pts, 103); // Halloween, 14 days
    // Eight days is under the floor as well: 10 × 0.25 = 2.5, which rounds up to 3.
    EXPECT_EQ(buildTrack(seasonOf("2026-12-30"), gameSlots(), std::nullopt)[0].pts, 3);   // New Year, 8 days
}

TEST(Track, CoinNamePaysTheLargeRewardsInCoins) {
    auto gems = buildTrack(seasonOf("2026-12-29"), gameSlots(), std::nullopt);
    auto coins = buildTrack(seasonOf("2026-12-29"), gameSlots(), "stars");
    // Tiers are matched by index, so this relies on both tracks having the ten tiers that the
    // winter test pins.
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(coins[i].pts, gems[i].pts);
        EXPECT_EQ(coins[i].premium, gems[i].premium);
        // The swap goes by position, not by amount: indexes 1, 4 and 7 turn 20, 40 and 70 gems
        // into ten times as many coins, while index 8 keeps its 60 gems. The unbraced if/else
        // works because the gtest macro is built to leave the else to the outer if.
        if (i == 1 || i == 4 || i == 7) EXPECT_EQ(coins[i].free, Reward::coins(i == 1 ? 200 : i == 4 ? 400 : 700));
        else EXPECT_EQ(coins[i].free, gems[i].free);
    }
}

TEST(Track, OneSlotHostGetsTheNightLookAndTheDeluxeTwice) {
    // Indexes 9 and 7 are where the two-slot track pays sparkle looks. Here the free lane gets the
    // night board instead, and the premium lane repeats the deluxe board already paid at index 1.
    auto track = buildTrack(seasonOf("2026-12-29"), kOneSlot, std::nullopt);
    EXPECT_EQ(track[9].free, Reward::itemOf("winter-board-night"));
    EXPECT_EQ(track[7].premium, Reward::itemOf("winter-board-deluxe"));
    EXPECT_EQ(track[1].premium, track[7].premium);
    EXPECT_EQ(track[2].free, Reward::itemOf("winter-board"));
}

// Every item a track pays exists in the catalogue built for the same host.
TEST(Track, ItemsComeFromTheCatalogue) {
    for (const auto *slots : {&gameSlots(), &kOneSlot}) {
        // Rebuilt for each host, so a one-slot track cannot pass on an id that only the larger
        // catalogue has.
        std::set<std::string> ids;
        for (const CatalogueItem &item : buildCatalogue(*slots, builtinSeasonFile().seasons)) ids.insert(item.id);
        for (const char *day : {"2026-12-29", "2027-04-01", "2027-07-01", "2027-09-01", "2026-12-30", "2027-10-20",
                                "2027-02-08", "2027-03-09", "2027-05-15"}) {
            for (const TrackTier &tier : buildTrack(seasonOf(day), *slots, std::nullopt))
                for (const std::optional<Reward> &reward : {std::optional(tier.free), tier.premium})
                    if (reward && reward->kind == Reward::Kind::Item) {
                        EXPECT_TRUE(ids.contains(reward->item)) << day << " " << reward->item;
                    }
        }
    }
}

} // namespace
} // namespace nimbra
