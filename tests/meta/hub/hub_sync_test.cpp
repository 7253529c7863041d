// Cloud sync through the hub over a fake HTTP: what a sync sends, how its answer lands in the
// wallet as it is when the answer arrives, and what failures leave behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/player_key.h"
#include "meta/wallet_record.h"
#include "tests/meta/hub/hub_fixture.h"

namespace nimbra {
namespace {

using nlohmann::json;

// The wallet is one JSON text under this storage key. Tests seed it before start() and read it
// back afterwards, which tells a saved change from one held only in memory.
constexpr const char *kWallet = "nimbra.nm.glintara";

// Needs at least one sync to have been sent, since back() on an empty list is undefined.
json lastSync(const Hub &t) { return json::parse(t.http.to("/api/sync").back().body); }

// Plain nlohmann::json sorts its keys, so the order in which the body was written shows only
// through ordered_json. Only the top level is listed.
std::vector<std::string> fieldOrder(const std::string &body) {
    std::vector<std::string> keys;
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body);
    for (const auto &[key, value] : parsed.items()) keys.push_back(key);
    return keys;
}

// Holding the answers back lets the wallet change between the sending of a sync and its reply. The
// reply must then settle only what was sent: 30 of the 40 pending gems, leaving 10.
TEST(HubSync, FirstSyncSendsAllAndAGiftClaimedMeanwhileGoesNext) {
    Hub t;
    t.storage.values[kWallet] = R"({"v":1,"gems":30,"pend":30})";
    t.storage.values["nimbra.keyon"] = "1";
    t.routes["/api/sync"] = {200, R"({"gems":30,"inv":[]})"};
    t.http.hold = true;
    t.start();
    // The start-up sync runs 1200 ms after start, so it is sent here and stays unanswered.
    t.clock.advance(1200);
    ASSERT_EQ(t.http.to("/api/sync").size(), 1u);
    const glintara::HttpRequest first = t.http.to("/api/sync")[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.contentType, "application/json");
    EXPECT_EQ(fieldOrder(first.body), (std::vector<std::string>{"game", "delta", "seq", "inv", "seasons", "daily",
                                                                "join", "player", "device"}));
    json body = json::parse(first.body);
    EXPECT_EQ(body["game"], "glintara");
    EXPECT_EQ(body["delta"], 30);
    // The seeded wallet has no seq, so numbering starts at 1.
    EXPECT_EQ(body["seq"], 1);
    EXPECT_EQ(body["join"], false);
    EXPECT_EQ(body["player"], t.storage.values["nimbra.player"]);
    EXPECT_EQ(body["device"], t.storage.values["nimbra.device"]);
    EXPECT_TRUE(isPlayerKey(body["player"].get<std::string>()));

    // While it is under way: a 10-gem daily gift, and a join that finds a sync running.
    t.events.click("daily");
    // The gift raises pend from 30 to 40, but the request under way still carries a delta of 30.
    t.events.click("take-daily");
    EXPECT_EQ(t.wallet().pend, 40);
    t.elements.values["nm-keyin"] = "nim 22222 33333 44444 55555";
    t.events.key("Enter", true, true);
    EXPECT_EQ(t.lastToast(), "No connection right now. Try again in a moment.");
    EXPECT_EQ(t.http.to("/api/sync").size(), 1u);

    // Requests from here on are answered at once; the loop empties the queue that built up, until
    // answerHeld() finds nothing left.
    t.http.hold = false;
    // The seasons download went out first; both are answered in order.
    while (t.http.answerHeld()) {}
    // The balance of 30 already counts the delta that was sent. What came later is added on top:
    // 30 + (40 - 30) = 40 gems, with 10 still pending. Taking the answer's 30 as it stands would
    // lose the gift.
    EXPECT_EQ(t.wallet().gems, 40);
    EXPECT_EQ(t.wallet().pend, 10);
    EXPECT_TRUE(t.wallet().synced);
    EXPECT_EQ(t.wallet().seq, 1);
    EXPECT_NE(t.storage.values[kWallet].find("\"pend\":10"), std::string::npos); // saved

    // The next start's sync sends what is still pending.
    Hub later;
    // Copying the whole storage makes this the same device started again, with the same player
    // key, wallet and seq.
    later.storage.values = t.storage.values;
    later.routes["/api/sync"] = {200, R"({"gems":40})"};
    later.start();
    later.clock.advance(1200);
    json next = lastSync(later);
    EXPECT_EQ(next["delta"], 10);
    EXPECT_EQ(next["seq"], 2);
    EXPECT_EQ(next["player"], body["player"]);
    // The gift was in the balance shown before, so reporting it moves 10 out of pend and leaves
    // the gems at 40.
    EXPECT_EQ(later.wallet().gems, 40);
    EXPECT_EQ(later.wallet().pend, 0);
}

// Each case seeds a wallet, lets the start-up sync receive one answer and checks the result. In
// the season case, points become max(40, 25) = 40 and the free tiers [0] and [1] become [0,1].
TEST(HubSync, AnswersMergeIntoTheSavedWallet) {
    struct Case {
        const char *name, *wallet, *answer;
        std::int64_t gems, pend;
        // Matched as plain text, so it must be written as the wallet is saved: no spaces and keys
        // in alphabetical order, "free" before "prem" before "pts".
        const char *savedPart; // a piece of the saved wallet's text
    } cases[] = {
        {"the service's balance below what is pending never goes negative",
         R"({"v":1,"gems":0,"pend":-20,"synced":true,"seq":3})", R"({"gems":0})", 0, 0, R"("seq":4)"},
        {"season points take the larger, claimed tiers the union",
         R"({"v":1,"gems":5,"synced":true,"seq":1,"seasons":{"winter-2026":{"pts":40,"free":[0],"prem":[]}}})",
         R"({"gems":5,"seasons":{"winter-2026":{"pts":25,"free":[1],"prem":[0]}}})", 5, 0,
         R"("winter-2026":{"free":[0,1],"prem":[0],"pts":40})"},
        {"a daily cycle on the same day keeps this device's step and total",
         R"({"v":1,"gems":5,"synced":true,"seq":1,"daily":{"last":"2026-12-14","step":3,"total":9}})",
         R"({"gems":5,"daily":{"last":"2026-12-14","step":1,"total":1}})", 5, 0,
         R"("daily":{"last":"2026-12-14","step":3,"total":9})"},
        {"a later cycle elsewhere wins", R"({"v":1,"gems":5,"synced":true,"seq":1,"daily":{"last":"2026-12-10"}})",
         R"({"gems":5,"daily":{"last":"2026-12-14","step":4,"total":12}})", 5, 0,
         R"("daily":{"last":"2026-12-14","step":4,"total":12})"},
        {"known items join, unknown ones stay out", R"({"v":1,"gems":5,"synced":true,"seq":1})",
         R"({"gems":5,"inv":["aurora-board","no-such-item"]})", 5, 0, R"("aurora-board")"},
    };
    for (const Case &c : cases) {
        Hub t;
        t.storage.values[kWallet] = c.wallet;
        t.storage.values["nimbra.keyon"] = "1";
        t.routes["/api/sync"] = {200, c.answer};
        t.start();
        t.clock.advance(1200);
        EXPECT_EQ(t.wallet().gems, c.gems) << c.name;
        EXPECT_EQ(t.wallet().pend, c.pend) << c.name;
        // Read from storage and not from t.wallet(), so a merge that was never saved fails here.
        const std::string &saved = t.storage.values[kWallet];
        EXPECT_NE(saved.find(c.savedPart), std::string::npos) << c.name << ": " << saved;
        EXPECT_EQ(saved.find("no-such-item"), std::string::npos) << c.name;
    }
}

// An answer counts only as a whole: without a balance, even its valid inventory is dropped. The
// wallet stays unsynced and the same 30 gems go out again.
TEST(HubSync, FailuresLeaveTheWalletAsItWas) {
    struct Case {
        glintara::HttpResponse answer;
        const char *name;
    } cases[] = {
        {{0, ""}, "no connection"},
        {{500, R"({"error":"boom"})"}, "a failing service"},
        {{429, R"({"error":"slow down"})"}, "a refusal"},
        {{200, "<html>"}, "an answer that is not JSON"},
        {{200, R"({"inv":["aurora-board"]})"}, "an answer without a balance"},
        {{404, R"({"error":"unknown key"})"}, "a key the service does not know"},
    };
    for (const Case &c : cases) {
        Hub t;
        t.storage.values[kWallet] = R"({"v":1,"gems":30,"pend":30,"seasons":{"winter-2026":{"pts":7}}})";
        t.storage.values["nimbra.keyon"] = "1";
        t.routes["/api/sync"] = c.answer;
        t.start();
        // Taken after start() and not from the seed, because the start itself saves the supporter
        // items into the wallet.
        std::string before = t.storage.values[kWallet];
        t.clock.advance(1200);
        EXPECT_EQ(t.http.to("/api/sync").size(), 1u) << c.name;
        EXPECT_EQ(t.storage.values[kWallet], before) << c.name;
        EXPECT_EQ(t.wallet().pend, 30) << c.name;
        EXPECT_FALSE(t.wallet().synced) << c.name;
        EXPECT_TRUE(t.toasts().empty()) << c.name; // the start-up sync reports nothing
        t.events.hide();                           // still dirty: tried again
        // One request came from the start-up timer and one from hiding the page.
        EXPECT_EQ(t.http.to("/api/sync").size(), 2u) << c.name;
        EXPECT_EQ(lastSync(t)["delta"], 30) << c.name;
    }

    Hub keyless; // storage refuses the key: no request at all
    keyless.storage.values["nimbra.keyon"] = "1";
    keyless.start();
    // Set after start() and before the timer fires, so it is the sync's own attempt to store a new
    // key that fails.
    keyless.storage.failWrite = true;
    keyless.clock.advance(1200);
    EXPECT_TRUE(keyless.http.to("/api/sync").empty());
}

// Another tab of this device synced a later seq first: nothing was applied, so the pending gems go
// again with the next sync, under a seq past the service's.
TEST(HubSync, AStaleSyncKeepsThePendingGemsAndTheNextGoesPastTheServicesSeq) {
    Hub t;
    t.storage.values[kWallet] = R"({"v":1,"gems":30,"pend":12,"synced":true,"seq":3})";
    t.storage.values["nimbra.keyon"] = "1";
    // The answer's seq of 6 is ahead of the 4 this device is about to send (its saved 3 plus one).
    t.routes["/api/sync"] = {409, R"({"error":"a later sync of this device came first","seq":6})"};
    t.start();
    t.clock.advance(1200);
    ASSERT_EQ(t.http.to("/api/sync").size(), 1u);
    EXPECT_EQ(lastSync(t)["seq"], 4);
    EXPECT_EQ(t.wallet().gems, 30);
    EXPECT_EQ(t.wallet().pend, 12);
    // Only the seq is taken over from a 409. Saving it makes the next sync 7; counting on from 4
    // would send 5, again behind the service.
    EXPECT_NE(t.storage.values[kWallet].find("\"seq\":6"), std::string::npos); // saved

    t.routes["/api/sync"] = {200, R"({"gems":50})"};
    t.events.hide();
    json next = lastSync(t);
    EXPECT_EQ(next["seq"], 7);
    EXPECT_EQ(next["delta"], 12);
    // All 12 pending gems were in this delta, so the balance is taken as it is: 50 + (12 - 12) =
    // 50.
    EXPECT_EQ(t.wallet().gems, 50);
    EXPECT_EQ(t.wallet().pend, 0);
}

TEST(HubSync, JoinSendsWhatNoAccountHoldsUnderTheTypedKeyAndKeepsIt) {
    Hub t;
    // Synced under an old key; 5 gems not yet reported; a worn board the old account lacks.
    t.storage.values[kWallet] = R"({"v":1,"gems":55,"pend":5,"synced":true,"seq":7,"eq":{"board":"aurora-board"}})";
    t.storage.values["nimbra.keyon"] = "1";
    t.storage.values["nimbra.player"] = "nk_00000000000000000000";
    t.start();
    // The clock is never advanced in this test, so the start-up sync does not run and the only
    // request is the join's.
    t.routes["/api/sync"] = {200, R"({"gems":155,"inv":["aurora-board"]})"};
    t.events.click("shop");
    t.events.click("tab", "key");
    // Outer spaces, hyphens and letter case do not matter, and look-alike letters are mapped: O is
    // read as 0 and u as v, so 2222O becomes 22220 and 5555u becomes 5555v.
    t.elements.values["nm-keyin"] = " nim-2222O-33333-44444-5555u ";
    t.events.key("Enter", true, true);
    json body = lastSync(t);
    EXPECT_EQ(body["join"], true);
    EXPECT_EQ(body["player"], "nk_2222033333444445555v");
    EXPECT_EQ(body["delta"], 5); // the other 50 stay with the old key's account
    EXPECT_EQ(body["seq"], 8);
    // The typed key's balance replaces the local one: 155 + (5 - 5). The 50 gems that belong to
    // the old key must not be added, or they would count in two accounts.
    EXPECT_EQ(t.wallet().gems, 155);
    EXPECT_EQ(t.wallet().pend, 0);
    EXPECT_EQ(t.wallet().seq, 8);
    EXPECT_EQ(t.storage.values["nimbra.player"], "nk_2222033333444445555v");
    // The board was in eq from the start but not in inv. The answer's inv makes it owned, and only
    // then is it handed to the game.
    EXPECT_EQ(t.applied.back(), "board=#0e2a3a/#8a7dff"); // the look now owned is worn
    EXPECT_EQ(t.lastToast(), "Welcome back! Your things from that key are here.");
    EXPECT_EQ(t->shopTab(), ShopTab::Key);
    EXPECT_TRUE(t->isOpen());
}

} // namespace
} // namespace nimbra
