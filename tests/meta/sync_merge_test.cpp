/*
 * Checks how an answer from the sync service is folded into the wallet on the device. A SentSync
 * records what a request reported; when the answer comes, mergeSync takes the reported part off
 * pend and sets the balance to the account's gems plus what is still pending, but not below zero.
 * The record must therefore be made before further local changes, or those would be dropped as if
 * reported. Inventory, season progress and the daily cycle each merge by a rule of their own. The
 * last test covers the signature that tells whether a wallet has something new to report.
 */
#include "meta/sync_merge.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/meta_store.h"
#include "meta/wallet_sig.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

using nlohmann::json;

// Only the ids are filled in; they decide which items of an answer may enter the inventory.
std::vector<CatalogueItem> catalogue() {
    std::vector<CatalogueItem> items;
    for (const char *id : {"winter-board", "winter-sparkle", "aurora-board", "fx-winter"}) {
        CatalogueItem item;
        item.id = id;
        items.push_back(item);
    }
    return items;
}

WalletRecord wallet(const char *stored) { return walletFromJson(json::parse(stored)); }

TEST(SyncMerge, FirstSyncAndGemsClaimedWhileItRuns) {
    // Never synced: the whole 30 goes; the answer holds the same 30.
    WalletRecord first = wallet(R"({"v":1,"gems":30,"pend":30})");
    // The first number is what the account gains, the second becomes the wallet's seq, and the
    // third is the part of pend that the answer settles.
    const SentSync sent{30, 1, 30};
    WalletRecord quiet = first;
    ASSERT_TRUE(mergeSync(quiet, sent, {{"gems", 30}}, catalogue()));
    EXPECT_EQ(quiet.pend, 0);
    EXPECT_EQ(quiet.gems, 30);
    EXPECT_TRUE(quiet.synced);
    EXPECT_EQ(quiet.seq, 1);

    // 10 gems claimed before the answer stay pending and count in the balance.
    WalletRecord busy = first;
    busy.gems += 10;
    busy.pend += 10;
    // pend is 40 by now and the request covered 30, so 10 remain and the balance is 30 + 10 = 40.
    ASSERT_TRUE(mergeSync(busy, sent, {{"gems", 30}}, catalogue()));
    EXPECT_EQ(busy.pend, 10);
    EXPECT_EQ(busy.gems, 40);
}

TEST(SyncMerge, JoiningKeepsTheGemsAlreadyHere) {
    // 55 gems, 5 of them not yet reported, joining an account of 100: the service adds 55.
    WalletRecord joining = wallet(R"({"v":1,"gems":55,"pend":5,"synced":true,"seq":7})");
    // All 55 gems are reported, but only 5 were pending, so only 5 come off pend. The seq drops
    // from 7 to 1 because it is taken from the request, not kept at the larger value.
    ASSERT_TRUE(mergeSync(joining, {55, 1, 5}, {{"gems", 155}}, catalogue()));
    EXPECT_EQ(joining.gems, 155);
    EXPECT_EQ(joining.pend, 0);
    EXPECT_EQ(joining.seq, 1);
}

TEST(SyncMerge, BalanceNeverBelowZero) {
    WalletRecord spent = wallet(R"({"v":1,"gems":20,"pend":-20,"synced":true})");
    // 5 - 20 would be -15, so the balance shows 0. The pending -20 stays whole, so the full spend
    // can still be reported later.
    ASSERT_TRUE(mergeSync(spent, {0, 2, 0}, {{"gems", 5}}, catalogue()));
    EXPECT_EQ(spent.gems, 0);
    EXPECT_EQ(spent.pend, -20);
}

TEST(SyncMerge, AnswersWithoutAUsableBalanceChangeNothing) {
    const WalletRecord before = wallet(R"({"v":1,"gems":30,"pend":12,"inv":["a"],"synced":true,"seq":3})");
    // The second answer has a good inventory but no gems, and even that inventory must not be
    // taken. 1e300 is a number, but far beyond what a 64-bit balance can hold.
    const std::vector<json> answers = {
        json::object(),   {{"inv", {"winter-board"}}}, {{"gems", "40"}}, {{"gems", nullptr}},
        {{"gems", {40}}}, {{"gems", 1e300}},           json::array(),    nullptr,
    };
    for (const json &answer : answers) {
        WalletRecord after = before;
        EXPECT_FALSE(mergeSync(after, {12, 4, 12}, answer, catalogue())) << answer.dump();
        EXPECT_EQ(walletJson(after), walletJson(before)) << answer.dump();
    }
    WalletRecord whole = before;
    EXPECT_TRUE(mergeSync(whole, {12, 4, 12}, {{"gems", 41.5}}, catalogue()));
    EXPECT_EQ(whole.gems, 42);
}

TEST(SyncMerge, InventoryTakesKnownItemsOnlyAndRemovesNothing) {
    WalletRecord local = wallet(R"({"v":1,"inv":["fx-winter","gone-item"]})");
    json answer = {{"gems", 0},
                   {"inv", {"winter-sparkle", "unknown", 4, "fx-winter", "aurora-board", "winter-sparkle"}}};
    ASSERT_TRUE(mergeSync(local, {0, 1, 0}, answer, catalogue()));
    // Local items stay in front, even one the catalogue lacks, and new ones follow in the order of
    // the answer, without repeats.
    EXPECT_EQ(local.inv, (std::vector<std::string>{"fx-winter", "gone-item", "winter-sparkle", "aurora-board"}));

    ASSERT_TRUE(mergeSync(local, {0, 2, 0}, {{"gems", 0}}, catalogue()));
    EXPECT_EQ(local.inv.size(), 4u);
}

TEST(SyncMerge, SeasonProgressMergesToTheLargerAndTheUnion) {
    WalletRecord local = wallet(R"({"v":1,"seasons":{
        "winter-2026":{"pts":40,"free":[0,2],"prem":[1]},
        "fall-2026":{"pts":10,"free":[0]},
        "spring-2026":{"pts":7,"free":[0]}}})");
    json answer = {{"gems", 0},
                   {"seasons",
                    {{"winter-2026", {{"pts", 25}, {"free", {3, 0, 1}}, {"prem", {1, 4}}}},
                     {"fall-2026", {{"pts", 25}, {"free", {"1", 2}}}},
                     {"summer-2026", {{"free", {0}}}},
                     {"odd", 3}}}};
    ASSERT_TRUE(mergeSync(local, {0, 1, 0}, answer, catalogue()));
    json seasons = walletJson(local)["seasons"];
    // Points are the larger of 40 and 25. The free list keeps its local 0 and 2, then gains 3 and
    // 1 in the order they arrive.
    EXPECT_EQ(seasons["winter-2026"], json({{"pts", 40}, {"free", {0, 2, 3, 1}}, {"prem", {1, 4}}}));
    EXPECT_EQ(seasons["fall-2026"], json({{"pts", 25}, {"free", {0, 2}}, {"prem", json::array()}}));
    EXPECT_EQ(seasons["summer-2026"], json({{"pts", 0}, {"free", {0}}, {"prem", json::array()}}));
    EXPECT_EQ(seasons["spring-2026"], json({{"pts", 7}, {"free", {0}}, {"prem", json::array()}}));
    EXPECT_FALSE(seasons.contains("odd"));
}

TEST(SyncMerge, DailyCycleTakenOnlyWhenTheServiceIsLater) {
    struct Case {
        json service;
        json expected;
    };
    const json local = {{"last", "2026-05-03"}, {"step", 3}, {"total", 10}};
    // A later date replaces the whole cycle, so a missing step or total becomes 0 and does not
    // keep the local 3 or 10. On an equal date the local cycle stays, even against higher counts.
    const std::vector<Case> cases = {
        {{{"last", "2026-05-04"}, {"step", 5}, {"total", 12}}, {{"last", "2026-05-04"}, {"step", 5}, {"total", 12}}},
        {{{"last", "2026-05-04"}}, {{"last", "2026-05-04"}, {"step", 0}, {"total", 0}}},
        {{{"last", "2026-05-03"}, {"step", 6}, {"total", 40}}, local},
        {{{"last", "2026-05-02"}, {"step", 6}, {"total", 40}}, local},
        {{{"last", ""}, {"step", 6}, {"total", 40}}, local},
        {{{"step", 6}}, local},
        {"2026-05-09", local},
    };
    for (const Case &c : cases) {
        WalletRecord record = walletFromJson({{"v", 1}, {"daily", local}});
        ASSERT_TRUE(mergeSync(record, {0, 1, 0}, {{"gems", 0}, {"daily", c.service}}, catalogue()));
        EXPECT_EQ(walletJson(record)["daily"], c.expected) << c.service.dump();
    }
}

// Gains and spends on this device, and on another device of the same key, happen while
// requests are under way; after every answer the balance is the account's plus what is
// still pending here, and once all is reported both sides agree.
TEST(SyncMerge, InterleavedChangesAreNeverLostOrCountedTwice) {
    std::mt19937 rng(20261215);
    int floored = 0; // answers where the account could not cover what was spent here
    for (int run = 0; run < 200; ++run) {
        glintara::FakeStorage storage;
        MetaStore store(storage, "glintara");
        std::int64_t account = 0;
        std::int64_t seq = 0;
        // The returned net leaves out a spend that the store refused, so it matches what really
        // changed in the wallet.
        auto localChanges = [&](int count) {
            std::int64_t net = 0;
            for (int n = 0; n < count; ++n) {
                std::int64_t amount = std::uniform_int_distribution<std::int64_t>(1, 60)(rng);
                if (rng() % 2) {
                    store.give(Reward::gems(amount));
                    net += amount;
                } else if (store.spend(amount)) {
                    net -= amount;
                }
            }
            return net;
        };
        localChanges(std::uniform_int_distribution<int>(0, 5)(rng));
        for (int round = 0; round < 12; ++round) {
            bool first = !store.s.synced;
            // The first sync reports the whole balance and later ones just the pending part. This
            // is taken before the next local changes, which then count as made during the request.
            const SentSync sent{first ? store.s.gems : store.s.pend, seq + 1, store.s.pend};
            std::int64_t during = localChanges(std::uniform_int_distribution<int>(0, 4)(rng));
            account += sent.delta;
            if (rng() % 3 == 0) account = std::max<std::int64_t>(0, account - 80); // spent elsewhere
            ASSERT_TRUE(mergeSync(store.s, sent, {{"gems", account}}, {}));
            seq = sent.seq;
            floored += account + during < 0;
            EXPECT_EQ(store.s.pend, during);
            EXPECT_EQ(store.s.gems, std::max<std::int64_t>(0, account + during));
            EXPECT_GE(store.s.gems, 0);
        }
        // No local change follows this request, so its answer has to bring pend to 0.
        const SentSync last{store.s.pend, seq + 1, store.s.pend};
        account += last.delta;
        ASSERT_TRUE(mergeSync(store.s, last, {{"gems", account}}, {}));
        EXPECT_EQ(store.s.pend, 0);
        EXPECT_EQ(store.s.gems, std::max<std::int64_t>(0, account));
    }
    // Guards the test itself: if no run reached a negative sum, the floor at zero would have gone
    // unchecked.
    EXPECT_GT(floored, 0);
}

TEST(WalletSig, ChangesWithWhatASyncReportsOnly) {
    WalletRecord record = wallet(R"({"v":1,"gems":9,"pend":-3,"inv":["a","b"],
        "seasons":{"w":{"pts":4,"free":[0]}},"daily":{"last":"2026-05-03","step":2,"total":2}})");
    EXPECT_EQ(sig(record), R"(-3|2|{"w":{"free":[0],"prem":[],"pts":4}}|2026-05-03)");
    const std::string before = sig(record);
    // Equipment, effects and a balance that moves without pend are not reported, so they must
    // leave the signature alone, while a new entry in prem has to change it.
    record.eq["board"] = "a";
    record.fx = "off";
    record.gems = 12;
    EXPECT_EQ(sig(record), before);
    record.seasons["w"].prem.push_back(0);
    EXPECT_NE(sig(record), before);
}

} // namespace
} // namespace nimbra
