/*
 * Checks how a wallet record is loaded from storage, changed and written back. Wallet puts a text
 * into a fake storage, builds a MetaStore on it and exposes the record in memory, the saved text,
 * the write count and the coins handed to the hook. The cases run from loading through gems, items
 * and season tiers to daily gifts, and a refused change has to leave the record as it was. The
 * storage text and failure flags must be set before the store is built, since it reads while being
 * built.
 */
#include "meta/meta_store.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/day_key.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

using nlohmann::json;

constexpr const char *kKey = "nimbra.nm.glintara";

Instant noon(const char *day) { return *localNoon(day); }

// The store is optional so that it can be built in the constructor body, once the text is in
// storage. Its coin hook captures this, so a Wallet has to stay where it was built. storage and
// coins are declared before store and so outlive it.
struct Wallet {
    glintara::FakeStorage storage;
    std::vector<std::int64_t> coins;
    std::optional<MetaStore> store;

    explicit Wallet(std::optional<std::string> stored = std::nullopt) {
        if (stored) storage.values[kKey] = *stored;
        store.emplace(storage, "glintara", [this](std::int64_t n) { coins.push_back(n); });
    }
    MetaStore *operator->() { return &*store; }
    // at() throws when the key is absent and parse throws on bad JSON, so a missing or malformed
    // save fails the test instead of comparing as empty.
    json saved() const { return json::parse(storage.values.at(kKey)); }
};

json defaults() {
    const WalletRecord fresh;
    return walletJson(fresh);
}

TEST(MetaStoreLoad, StoredTextsBecomeRecordsFieldByField) {
    struct Case {
        const char *name;
        std::optional<std::string> stored;
        json expected; // laid over the default record
    };
    // A bad field falls back alone, while a text that is not an object or has another version
    // gives a default record. Counts must be written as JSON integers: 1e3 is a float and falls
    // back although it is whole, and 9007199254740993 is 2^53 + 1, one above the limit. Lists are
    // filtered item by item: [1,"2",3.5,4] becomes [1,4], and inv also loses its second "a".
    const std::vector<Case> cases = {
        {"missing", std::nullopt, json::object()},
        {"unparsable", "{\"v\":1,\"gems\":", json::object()},
        {"not an object", "[1]", json::object()},
        {"other version", R"({"v":2,"gems":50})", json::object()},
        {"version as text", R"({"v":"1","gems":50})", json::object()},
        {"unknown fields carried", R"({"v":1,"gems":50,"later":{"a":[1]}})", {{"gems", 50}, {"later", {{"a", {1}}}}}},
        {"daily without total",
         R"({"v":1,"daily":{"last":"2026-03-04","step":3,"streak":9}})",
         {{"daily", {{"last", "2026-03-04"}, {"step", 3}, {"total", 0}, {"streak", 9}}}}},
        {"wrong types fall back",
         R"({"v":1,"gems":-5,"pend":"3","seq":1.5,"fx":7,"synced":"yes","daily":"x","eq":{"board":"b1","sparkle":4},
             "inv":["a",3,"a",null,"b"]})",
         {{"eq", {{"board", "b1"}}}, {"inv", {"a", "b"}}}},
        {"counts past the page's exact range", R"({"v":1,"gems":9007199254740993,"pend":-9007199254740993,"seq":1e3})",
         json::object()},
        {"nested past any record: the known fields stay",
         R"({"v":1,"gems":5,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         {{"gems", 5}}},
        {"inventory not a list", R"({"v":1,"inv":"a","eq":[1],"seasons":[]})", json::object()},
        {"negative pend kept",
         R"({"v":1,"gems":7,"pend":-20,"seq":4,"synced":true,"fx":"off"})",
         {{"gems", 7}, {"pend", -20}, {"seq", 4}, {"synced", true}, {"fx", "off"}}},
        {"season progress",
         R"({"v":1,"seasons":{"winter-2026":{"pts":5},"fall-2026":{"pts":"9","free":[1,"2",3.5,4],"prem":"x","bonus":1},
             "odd":3}})",
         {{"seasons",
           {{"winter-2026", {{"pts", 5}, {"free", json::array()}, {"prem", json::array()}}},
            {"fall-2026", {{"pts", 0}, {"free", {1, 4}}, {"prem", json::array()}, {"bonus", 1}}}}}}},
    };
    for (const Case &c : cases) {
        Wallet wallet(c.stored);
        json expected = defaults();
        // update replaces top-level keys whole and does not merge inside them, so the daily case
        // has to spell out its total of 0.
        expected.update(c.expected);
        EXPECT_EQ(walletJson(wallet->s), expected) << c.name;
    }
}

TEST(MetaStoreLoad, UnknownFieldsSurviveASave) {
    Wallet wallet(R"({"v":1,"gems":3,"later":[1,2],"daily":{"last":"","step":0,"streak":4},
                      "seasons":{"w":{"pts":1,"free":[0],"bonus":true}}})");
    // The gift is there to cause a write: the checks below read the rewritten text, not the one
    // that was loaded.
    wallet->give(Reward::gems(2));
    json saved = wallet.saved();
    EXPECT_EQ(saved["gems"], 5);
    EXPECT_EQ(saved["later"], json({1, 2}));
    EXPECT_EQ(saved["daily"]["streak"], 4);
    EXPECT_EQ(saved["seasons"]["w"]["bonus"], true);
    EXPECT_EQ(saved["seasons"]["w"]["free"], json::array({0}));
    EXPECT_EQ(saved["v"], 1);
}

// Strict parsing fails on all three texts: a lone surrogate escape, a broken UTF-8 byte inside fx,
// and an end in the middle of seasons. Fields that can still be read are recovered, so the balance
// stays at 250 instead of falling to 0.
TEST(MetaStoreLoad, ADamagedWalletKeepsItsGemsAndACopy) {
    const std::vector<std::string> damaged = {
        R"({"v":1,"gems":250,"note":"\ud800","inv":["a"]})",
        "{\"v\":1,\"gems\":250,\"fx\":\"\xc3\",\"inv\":[\"a\"]}",
        R"({"v":1,"gems":250,"inv":["a"],"seasons":{"w":{"pts":3)",
    };
    for (const std::string &text : damaged) {
        Wallet wallet(text);
        EXPECT_EQ(wallet->s.gems, 250) << text;
        EXPECT_EQ(wallet->s.inv, std::vector<std::string>{"a"}) << text;
        EXPECT_EQ(wallet.storage.values["nimbra.nm.glintara.bad"], text);
        // This save overwrites the damaged text under the main key, so the copy must exist by now
        // or the original is lost.
        wallet->spend(50);
        EXPECT_EQ(wallet.saved()["gems"], 200);
        EXPECT_EQ(wallet.storage.values["nimbra.nm.glintara.bad"], text) << "the copy outlives the save";
    }
    EXPECT_FALSE(Wallet(R"({"v":1,"gems":3})").storage.values.contains("nimbra.nm.glintara.bad"));
}

TEST(MetaStoreLoad, FailingStorage) {
    glintara::FakeStorage storage;
    storage.values[kKey] = R"({"v":1,"gems":40})";
    storage.failRead = true;
    MetaStore unread(storage, "glintara");
    EXPECT_EQ(unread.s.gems, 0);

    // A refused write leaves the record in memory right for the rest of the page's life.
    storage.failRead = false;
    storage.failWrite = true;
    MetaStore store(storage, "glintara");
    store.give(Reward::gems(5));
    EXPECT_EQ(store.s.gems, 45);
    EXPECT_EQ(storage.values[kKey], R"({"v":1,"gems":40})");
}

// gems and pend move by the same signed amount: from 30 and 5, giving 12 leads to 42 and 17,
// spending 12 to 18 and -7. A spend may not take gems below zero, but pend may become negative.
TEST(MetaStoreGems, GiveAndSpend) {
    struct Case {
        const char *name;
        std::int64_t gems, pend;
        std::optional<Reward> give; // else spend
        std::int64_t spend;
        bool accepted;
        std::int64_t gemsAfter, pendAfter;
    };
    // Bounds a single amount in either direction, not the balance: 3 * kMax gems load unchanged,
    // yet spending kMax + 1 of them is refused.
    constexpr std::int64_t kMax = 1'000'000'000;
    const std::vector<Case> cases = {
        {"gems", 30, 5, Reward::gems(12), 0, true, 42, 17},
        {"gems at the limit", 0, 0, Reward::gems(kMax), 0, true, kMax, kMax},
        {"gems past the limit", 30, 5, Reward::gems(kMax + 1), 0, false, 30, 5},
        {"taking past the limit", 30, 5, Reward::gems(-kMax - 1), 0, false, 30, 5},
        {"coins leave the record alone", 30, 5, Reward::coins(7), 0, true, 30, 5},
        {"coins past the limit", 30, 5, Reward::coins(kMax + 1), 0, false, 30, 5},
        {"spend", 30, 5, std::nullopt, 12, true, 18, -7},
        {"spend exactly the balance", 30, 30, std::nullopt, 30, true, 0, 0},
        {"spend more than the balance", 30, 5, std::nullopt, 31, false, 30, 5},
        {"spend past the limit", 3 * kMax, 0, std::nullopt, kMax + 1, false, 3 * kMax, 0},
        {"spend a negative amount past the limit", 30, 5, std::nullopt, -kMax - 1, false, 30, 5},
    };
    for (const Case &c : cases) {
        Wallet wallet(json({{"v", 1}, {"gems", c.gems}, {"pend", c.pend}}).dump());
        bool accepted = c.give ? wallet->give(*c.give) : wallet->spend(c.spend);
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_EQ(wallet->s.gems, c.gemsAfter) << c.name;
        EXPECT_EQ(wallet->s.pend, c.pendAfter) << c.name;
        // Loading writes nothing, so the count comes from the change alone. Accepted coins cost
        // one write too, although they leave the record as it was.
        EXPECT_EQ(wallet.storage.writes, c.accepted ? 1 : 0) << c.name;
        if (c.accepted) { EXPECT_EQ(wallet.saved(), walletJson(wallet->s)) << c.name; }
        bool coins = c.give && c.give->kind == Reward::Kind::Coins && c.accepted;
        EXPECT_EQ(wallet.coins, coins ? std::vector<std::int64_t>{c.give->amount} : std::vector<std::int64_t>{})
            << c.name;
    }
}

TEST(MetaStoreItems, GiveOwnsAndEquip) {
    Wallet wallet;
    EXPECT_FALSE(wallet->owns("aurora-board"));
    wallet->give(Reward::itemOf("aurora-board"));
    wallet->give(Reward::itemOf("candy-board"));
    wallet->give(Reward::itemOf("aurora-board")); // owned: no change, still saved
    EXPECT_EQ(wallet->s.inv, (std::vector<std::string>{"aurora-board", "candy-board"}));
    EXPECT_TRUE(wallet->owns("aurora-board"));
    EXPECT_EQ(wallet.storage.writes, 3);

    // Passing nullopt empties the slot, so fx vanishes from eq instead of staying as null. Each of
    // these three calls writes, the removal included.
    wallet->equip("board", "candy-board");
    wallet->equip("fx", "fx-winter");
    wallet->equip("fx", std::nullopt);
    EXPECT_EQ(wallet.saved()["eq"], json({{"board", "candy-board"}}));
    EXPECT_EQ(wallet.storage.writes, 6);

    // A store without a coin hook drops coins quietly.
    glintara::FakeStorage storage;
    MetaStore bare(storage, "glintara");
    EXPECT_TRUE(bare.give(Reward::coins(5)));
}

// Tiers of a short hand-made track: one without a gold reward, one with, and one that pays an item.
std::vector<TrackTier> smallTrack() {
    return {{10, Reward::gems(20), std::nullopt},
            {25, Reward::gems(20), Reward::itemOf("winter-board-deluxe")},
            {45, Reward::itemOf("winter-board"), Reward::gems(80)}};
}

TEST(MetaStoreSeason, PointsRoundHalvesUpAndNeverGoDown) {
    Wallet wallet;
    SeasonProgress &fresh = wallet->season("winter-2026");
    EXPECT_EQ(fresh.pts, 0);
    EXPECT_EQ(wallet.storage.writes, 0); // making it is not a change worth a write
    EXPECT_EQ(wallet->addPoints("winter-2026", 2.5), 3);
    EXPECT_EQ(wallet->addPoints("winter-2026", 2.4), 5);
    EXPECT_EQ(wallet->addPoints("winter-2026", -4), 5);
    EXPECT_EQ(wallet->addPoints("winter-2026", 1e12), 5);
    EXPECT_EQ(wallet.saved()["seasons"]["winter-2026"]["pts"], 5);
}

// Tier 1 asks for exactly the 25 points held, so meeting a threshold is enough. Tier 0 has nothing
// left, its free reward being claimed and its gold one absent, and tier 2 needs 45. Within a tier
// the free reward is listed before the gold one.
TEST(MetaStoreSeason, ClaimableAndClaim) {
    Wallet wallet(R"({"v":1,"seasons":{"winter-2026":{"pts":25,"free":[0]}}})");
    const auto track = smallTrack();
    EXPECT_EQ(wallet->claimable("winter-2026", track), (std::vector<Claimable>{{1, false}, {1, true}}));
    EXPECT_TRUE(wallet->claimable("spring-2027", track).empty());

    EXPECT_EQ(wallet->claim("winter-2026", track, 0, false), std::nullopt); // claimed already
    EXPECT_EQ(wallet->claim("winter-2026", track, 0, true), std::nullopt);  // no gold reward
    EXPECT_EQ(wallet->claim("winter-2026", track, 2, false), std::nullopt); // not reached
    // 3 and -1 lie just outside the three tiers, so the index has to be checked before it is used
    // on the track.
    EXPECT_EQ(wallet->claim("winter-2026", track, 3, false), std::nullopt);
    EXPECT_EQ(wallet->claim("winter-2026", track, -1, false), std::nullopt);
    EXPECT_EQ(wallet.storage.writes, 0);

    // The two rewards of a tier are claimed separately: gold ones are recorded in prem, the others
    // in free, and taking one leaves the other open.
    EXPECT_EQ(wallet->claim("winter-2026", track, 1, true), Reward::itemOf("winter-board-deluxe"));
    EXPECT_EQ(wallet->claim("winter-2026", track, 1, false), Reward::gems(20));
    EXPECT_EQ(wallet->claim("winter-2026", track, 1, false), std::nullopt);
    EXPECT_TRUE(wallet->claimable("winter-2026", track).empty());
    json saved = wallet.saved();
    EXPECT_EQ(saved["seasons"]["winter-2026"]["free"], json({0, 1}));
    EXPECT_EQ(saved["seasons"]["winter-2026"]["prem"], json({1}));
    EXPECT_EQ(saved["gems"], 20);
    EXPECT_EQ(saved["pend"], 20);
    EXPECT_EQ(saved["inv"], json({"winter-board-deluxe"}));
}

// The amount is above what one give accepts. A tier may be marked only once its reward has been
// accepted; marked first, a refused reward would be lost, because a claimed tier is not offered
// again.
TEST(MetaStoreSeason, ARefusedRewardIsNotMarkedClaimed) {
    Wallet wallet(R"({"v":1,"seasons":{"s":{"pts":10}}})");
    const std::vector<TrackTier> track = {{10, Reward::gems(2'000'000'000), std::nullopt}};
    EXPECT_EQ(wallet->claim("s", track, 0, false), std::nullopt);
    EXPECT_EQ(wallet->s.gems, 0);
    EXPECT_TRUE(wallet->s.seasons["s"].free.empty());
    EXPECT_EQ(wallet->claimable("s", track), (std::vector<Claimable>{{0, false}}));
}

// step is the index of the next gift in 10, 15, 20, 25, 30, 40, 60 and returns to 0 after the
// seventh, while total keeps counting.
TEST(MetaStoreDaily, SevenDayCycle) {
    Wallet wallet;
    EXPECT_TRUE(wallet->dailyReady(noon("2026-05-01")));
    EXPECT_EQ(wallet->claimDaily(noon("2026-05-01")), Reward::gems(10));
    EXPECT_EQ(wallet->claimDaily(noon("2026-05-01")), std::nullopt);
    EXPECT_FALSE(wallet->dailyReady(noon("2026-05-01")));
    json saved = wallet.saved();
    EXPECT_EQ(saved["daily"], json({{"last", "2026-05-01"}, {"step", 1}, {"total", 1}}));
    EXPECT_EQ(saved["gems"], 10);
    EXPECT_EQ(saved["pend"], 10);

    // Days missed neither reset nor skip the cycle; after day seven it starts again.
    const std::vector<std::int64_t> gifts = {15, 20, 25, 30, 40, 60, 10};
    const char *days[] = {"2026-05-02", "2026-05-09", "2026-05-10", "2026-06-01",
                          "2026-06-02", "2026-06-03", "2026-06-04"};
    for (std::size_t n = 0; n < gifts.size(); ++n)
        EXPECT_EQ(wallet->claimDaily(noon(days[n])), Reward::gems(gifts[n])) << days[n];
    // The first day's 10, the next six gifts' 190 and the new cycle's 10 make 210. Eight claims
    // leave step at 8 modulo 7, which is 1.
    EXPECT_EQ(wallet->s.gems, 210);
    EXPECT_EQ(wallet->s.daily.step, 1);
    EXPECT_EQ(wallet->s.daily.total, 8);

    // A clock set back makes the gift ready again: the test is inequality.
    EXPECT_TRUE(wallet->dailyReady(noon("2026-06-03")));
}

// A stored step is brought into 0 to 6 by a modulo that copes with negatives: 9 becomes 2, pays 20
// and leaves 3; -1 becomes 6, pays 60 and leaves 0. A plain % would keep -1 and index before the
// first gift. The text "2" counts as step 0.
TEST(MetaStoreDaily, StoredStepsOutsideTheCycle) {
    struct Case {
        const char *daily;
        std::int64_t gift, stepAfter;
    };
    const std::vector<Case> cases = {
        {R"({"last":"2026-05-01","step":6,"total":9})", 60, 0},
        {R"({"last":"2026-05-01","step":9,"total":9})", 20, 3},
        {R"({"last":"2026-05-01","step":-1,"total":9})", 60, 0},
        {R"({"last":"2026-05-01","step":"2","total":9})", 10, 1},
    };
    for (const Case &c : cases) {
        Wallet wallet(std::string(R"({"v":1,"daily":)") + c.daily + "}");
        EXPECT_EQ(wallet->claimDaily(noon("2026-05-02")), Reward::gems(c.gift)) << c.daily;
        EXPECT_EQ(wallet->s.daily.step, c.stepAfter) << c.daily;
        EXPECT_EQ(wallet->s.daily.total, 10) << c.daily;
    }
}

TEST(MetaStoreDaily, NothingOverflows) {
    // A balance at the top of what a record holds refuses the gift and keeps the day unclaimed.
    Wallet full(R"({"v":1,"gems":9007199254740990,"pend":0})");
    EXPECT_EQ(full->claimDaily(noon("2026-05-02")), std::nullopt);
    EXPECT_TRUE(full->dailyReady(noon("2026-05-02")));
    EXPECT_EQ(full->s.daily.total, 0);
    // Ten gems are far below the limit for one amount; the refusal comes from the resulting
    // balance, which would pass 2^53.
    EXPECT_FALSE(full->give(Reward::gems(10)));
    EXPECT_EQ(full.storage.writes, 0);

    // total already stands at 2^53 and cannot take one more, so the claim is refused although the
    // balance has room.
    Wallet counted(R"({"v":1,"daily":{"last":"","step":0,"total":9007199254740992}})");
    EXPECT_EQ(counted->claimDaily(noon("2026-05-02")), std::nullopt);
}

} // namespace
} // namespace nimbra
