// The hub on fakes: start-up, the data-nm dispatcher and each action's effect on the wallet
// and the markup, toasts, the notice, painting and the result-card extras.
#include "meta/hub/meta_hub.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/version.h"
#include "meta/hub/notice.h"
#include "meta/player_key.h"
#include "tests/meta/hub/hub_fixture.h"
#include "tests/support/canvas_fake.h"
#include "tests/support/overlay_surface_fake.h"

namespace nimbra {
namespace {

// Compares whole ids, so owning winter-board-deluxe does not count as owning winter-board.
bool owns(const WalletRecord &w, const std::string &id) {
    return std::find(w.inv.begin(), w.inv.end(), id) != w.inv.end();
}

// The date decides the season, and with it the page's colours and the snow effect. The supporter
// items need no purchase and are saved during the start.
TEST(HubStart, GivesSupporterItemsMakesTheLayerAndTintsThePage) {
    Hub t("2026-12-15");
    t.start();
    for (const char *id : {"supporter-board", "supporter-sparkle", "fx-supporter"})
        EXPECT_TRUE(owns(t.wallet(), id)) << id;
    EXPECT_TRUE(t.storage.values["nimbra.nm.glintara"].find("fx-supporter") != std::string::npos); // saved
    ASSERT_FALSE(t.elements.appended.empty());
    // The layer is appended first, hidden and empty; panels are later drawn into it. The toast box
    // comes after it.
    EXPECT_EQ(t.elements.appended.front().markup, "<div id=\"nm\" class=\"nm-hidden\" data-nm-trap></div>");
    EXPECT_EQ(t.elements.attributes[" data-season"], "winter");
    EXPECT_EQ(t.page.vars[":root --nm-base"], "#5b8fd6");
    EXPECT_EQ(t.page.vars[":root --nm-accent"], "#9fd8ff");
    EXPECT_EQ(t->track().size(), 10u);
    EXPECT_EQ(t->items().size(), 83u);
    EXPECT_EQ(t->version(), glintara::kVersion);
    ASSERT_TRUE(t->fx());
    EXPECT_EQ(t->fx()->kind, "snow");
    // Not in debug mode: the season file is asked for once, uncached; the update check waits 2.5 s
    // and on the web build asks nothing.
    ASSERT_EQ(t.http.sent.size(), 1u);
    EXPECT_EQ(t.http.sent[0].url, "/seasons.json");
    EXPECT_TRUE(t.http.sent[0].noStore);
    // One millisecond short of the 2500 ms delay and then exactly on it, so a change of the delay
    // in either direction fails.
    t.clock.advance(2499);
    EXPECT_EQ(t->updateStatus(), "");
    t.clock.advance(1);
    EXPECT_EQ(t->updateStatus(), "web");
    EXPECT_EQ(t.http.sent.size(), 1u);
}

TEST(HubStart, WearsOnlyOwnedLooksThatTheCatalogueHas) {
    Hub t;
    t.storage.values["nimbra.nm.glintara"] =
        R"({"v":1,"inv":["aurora-board"],"eq":{"board":"aurora-board","sparkle":"candy-sparkle","fx":"fx-winter"}})";
    t.start();
    // The whole list is compared, so handing over an unowned look as well would fail, even if it
    // were taken back later.
    EXPECT_EQ(t.applied, (std::vector<std::string>{"board=#0e2a3a/#8a7dff"}));
    EXPECT_EQ(t->equipped("board")->id, "aurora-board");
    EXPECT_EQ(t->equipped("sparkle"), nullptr); // worn but never bought
}

// Debug mode comes from the page's query or from a stored flag. It swaps the real date for a day
// inside the named season and keeps the hub off the network.
TEST(HubStart, DebugModeFixesTheSeasonDayAndSendsNothing) {
    Hub t("2026-12-15");
    t.page.queryText = "?debug&season=halloween";
    t.start();
    EXPECT_TRUE(t->debugMode());
    EXPECT_EQ(dayKey(t->now()), "2026-10-20");
    EXPECT_EQ(t->season()->entry.id, "halloween");
    // Goes past both the 1200 ms sync and the 2500 ms update check. The status stays empty, where
    // a normal web start would have reached "web".
    t.clock.advance(5000);
    EXPECT_TRUE(t.http.sent.empty());
    EXPECT_EQ(t->updateStatus(), "");
    t->autoDaily(); // never in debug mode
    EXPECT_FALSE(t->isOpen());

    EXPECT_TRUE(t->setNow("2027-05-15"));
    EXPECT_EQ(t->season()->entry.id, "eidadha");
    // An unreadable day is refused and the earlier one stays: the record below still says
    // 2027-05-15.
    EXPECT_FALSE(t->setNow("15/05/2027"));
    nlohmann::json record = t->debugRecord();
    for (const char *field : {"store", "season", "track", "items", "file", "platform", "updateStatus", "dayKey"})
        EXPECT_TRUE(record.contains(field)) << field;
    EXPECT_EQ(record["dayKey"], "2027-05-15");
    EXPECT_EQ(record["season"]["id"], "eidadha");

    Hub stored;
    stored.storage.values["glintara.debug"] = "1";
    stored.start();
    EXPECT_TRUE(stored->debugMode());
}

// A downloaded calendar must be valid, newer by its "updated" day and stored before the hub uses
// it. If one of these fails, the calendar already in use stays.
TEST(HubStart, ANewerDownloadedCalendarIsStoredThenAdopted) {
    // Starting from the built-in calendar keeps the file valid, so its later day and changed name
    // are all that sets it apart.
    nlohmann::json file = seasonFileJson(builtinSeasonFile());
    file["updated"] = "2027-01-01";
    file["seasons"][0]["name"] = "Deep Winter";
    Hub t;
    t.routes["/seasons.json"] = {200, file.dump()};
    // Requests are answered at once here, so the new calendar is already in use when start()
    // returns.
    t.start();
    EXPECT_EQ(t->season()->entry.name, "Deep Winter");
    EXPECT_NE(t.storage.values["nimbra.seasons"].find("Deep Winter"), std::string::npos);

    Hub same; // not newer: kept out
    same.routes["/seasons.json"] = {200, seasonFileJson(builtinSeasonFile()).dump()};
    same.start();
    EXPECT_EQ(same.storage.values.count("nimbra.seasons"), 0u);

    Hub full; // cannot be stored: not adopted either
    full.routes["/seasons.json"] = {200, file.dump()};
    full.storage.failWrite = true;
    full.start();
    EXPECT_EQ(full->season()->entry.name, "Winter");

    // These are broken JSON, JSON of the wrong shape, a newer file with an invalid season, a good
    // file under an error status and no connection. The fourth shows that the status counts even
    // when the body would pass.
    struct Bad {
        int status;
        std::string body;
    } bad[] = {{200, "{"},
               {200, "[]"},
               {200, R"({"v":1,"updated":"2099-01-01","seasons":[{"id":"X"}]})"},
               {500, file.dump()},
               {0, ""}};
    for (const Bad &b : bad) {
        Hub odd;
        odd.routes["/seasons.json"] = {b.status, b.body};
        odd.start();
        // A wrongly adopted file would show here as 2027-01-01 or 2099-01-01.
        EXPECT_EQ(odd->file().updated, builtinSeasonFile().updated) << b.status << " " << b.body;
    }
}

// The hooks for opening and closing must come in pairs, so a switch between panels calls neither.
// Focus moves into the panel on opening and returns to the button on closing.
TEST(HubClicks, PanelsOpenCloseAndKeepTheKeyboardInside) {
    Hub t;
    t.start();
    t.events.click("shop");
    EXPECT_TRUE(t->isOpen());
    EXPECT_EQ(t.page.classes["nm"], "nm-open");
    EXPECT_EQ(t.opens, 1);
    EXPECT_EQ(t.page.focused, "#nm .nm-panel");
    EXPECT_TRUE(t.layerHas("<h2 id=\"nm-title\">Shop</h2>"));
    EXPECT_TRUE(t.layerHas("role=\"dialog\" aria-modal=\"true\""));

    t.events.click("daily"); // switching panels is not a new opening
    EXPECT_EQ(t.opens, 1);
    EXPECT_EQ(t->tab(), Panel::Daily);

    // key() returns true when the hub took the key and false when the game should get it.
    EXPECT_FALSE(t.events.key("a", true, false)); // other keys go on to the game
    EXPECT_TRUE(t.events.key("x", true, true));   // typing in the key field stops here
    EXPECT_TRUE(t.events.key("Escape"));
    EXPECT_FALSE(t->isOpen());
    EXPECT_EQ(t.page.classes["nm"], "nm-hidden");
    EXPECT_EQ(t.layer(), "");
    EXPECT_EQ(t.closes, 1);
    EXPECT_EQ(t.page.focused, "[data-nm=\"shop\"]"); // back on the button that opened it
    EXPECT_FALSE(t.events.key("Escape"));            // closed: Escape belongs to the game

    t.events.click("season");
    t.events.clickLayer(); // the backdrop
    EXPECT_FALSE(t->isOpen());
    t.events.click("season");
    t.events.click("close");
    // Escape, the backdrop and the close button each count once.
    EXPECT_EQ(t.closes, 3);
    // An action name the dispatcher does not know is ignored and opens nothing.
    t.events.click("nonsense");
    EXPECT_FALSE(t->isOpen());
}

// The gift grows over a cycle of seven claims, 200 gems in all, and then starts again at day 1.
// The calendar day, not the time since the last claim, decides whether one is waiting.
TEST(HubClicks, DailyGiftAcrossSevenClaimsAndTheNextDay) {
    Hub t("2026-12-15");
    t.start();
    t->autoDaily();
    ASSERT_TRUE(t->isOpen());
    EXPECT_TRUE(t.layerHas("<div class=\"nm-day now\"><small>Day 1</small>"));
    std::int64_t gems = 0;
    const std::int64_t gifts[] = {10, 15, 20, 25, 30, 40, 60};
    for (int day = 0; day < 7; ++day) {
        // Stepping from noon to noon puts each claim on the next calendar day, well away from
        // midnight.
        t.today = noon("2026-12-15") + day * kDayMs;
        t.events.click("take-daily");
        gems += gifts[day];
        EXPECT_EQ(t.wallet().gems, gems) << day;
        auto toasts = t.toasts(); // the gift's toast, and maybe the track's news after it
        // The gift's toast need not be the last: the second claim brings the season to 10 points,
        // which reaches tier 1 and adds a toast of its own.
        EXPECT_NE(std::find(toasts.begin(), toasts.end(), "+" + std::to_string(gifts[day]) + " gems"), toasts.end());
        t.events.click("take-daily"); // a second claim the same day gives nothing
        EXPECT_EQ(t.wallet().gems, gems);
    }
    EXPECT_EQ(t.wallet().seasons.at("winter-2026").pts, 35); // 5 season points per gift
    EXPECT_NE(t.layer().find("Claimed today. Come back tomorrow!"), std::string::npos);
    // With the cycle complete and today's gift taken, no day is marked as current.
    EXPECT_EQ(t.layer().find("nm-day now"), std::string::npos);
    // The quote right after nm-day matches only a day without a further class, one that is neither
    // done nor current.
    EXPECT_EQ(t.layer().find("class=\"nm-day\""), std::string::npos); // all seven done

    t.today += kDayMs;
    t.events.click("daily");
    EXPECT_TRUE(t.layerHas("<div class=\"nm-day now\"><small>Day 1</small>"));
    EXPECT_FALSE(t.layerHas("nm-day done"));
    // Closed first, so that the open panel below can only be autoDaily's doing.
    t->close();
    t->autoDaily();
    EXPECT_TRUE(t->isOpen());
}

// Tier 1 is reached at 10 points. Zero and negative amounts add nothing and take nothing away, so
// 9 stays just short and 1 more reaches it.
TEST(HubClicks, SeasonPointsClaimsAndClaimAll) {
    Hub t("2026-12-15");
    t.start();
    t->points(0);
    t->points(-3);
    t->points(9);
    EXPECT_TRUE(t.toasts().empty()); // no tier reached yet
    t->points(1);
    EXPECT_EQ(t.lastToast(), "Winter reward ready! Open the season to claim it.");
    EXPECT_EQ(t->readyCount(), 2u); // tier 1 and the daily gift
    EXPECT_NE(t->menuHtml().find("class=\"nm-badge\""), std::string::npos);

    t.events.click("season");
    // The argument is the tier's index from 0, a colon and the column: f for free, p for gold. So
    // "0:f" is tier 1's free reward.
    t.events.click("claim", "0:f");
    EXPECT_EQ(t.wallet().gems, 20);
    EXPECT_EQ(t.lastToast(), "+20 gems");
    EXPECT_TRUE(t.layerHas("nm-tick"));
    // In order: already claimed, no gold reward to take on tier 1, a tier not reached, no number,
    // no column, a negative index and an unknown column. Each must leave the wallet alone.
    for (const char *bad : {"0:f", "0:p", "9:f", "x:f", "0", "-1:f", "0:q"}) t.events.click("claim", bad);
    EXPECT_EQ(t.wallet().gems, 20);

    t->points(60); // 70: tiers 2, 3 and 4 with their gold column
    t.events.click("season");
    EXPECT_TRUE(t.layerHas("Claim all rewards"));
    t.events.click("claim-all");
    EXPECT_EQ(t.lastToast(), "All rewards claimed!");
    // The first 20 come from the single claim above; claim-all adds 20 + 30 + 80, which makes 150.
    EXPECT_EQ(t.wallet().gems, 20 + 20 + 30 + 80);
    EXPECT_TRUE(owns(t.wallet(), "winter-board-deluxe"));
    EXPECT_TRUE(owns(t.wallet(), "winter-board"));
    // The closing quote limits this to the single claim buttons; "claim-all" does not match it.
    EXPECT_FALSE(t.layerHas("data-nm=\"claim\""));
    // What is left is the daily gift, which claim-all does not take.
    EXPECT_EQ(t->readyCount(), 1u);
}

// A purchase checks the price against the balance before it changes anything. On success it takes
// the gems, adds the item and wears it at once.
TEST(HubClicks, BuyingWithAndWithoutEnoughGems) {
    Hub t;
    t.storage.values["nimbra.nm.glintara"] = R"({"v":1,"gems":320})";
    t.start();
    t.events.click("shop");
    t.events.click("buy", "midnight-board"); // 400
    EXPECT_EQ(t.lastToast(), std::string(kNotEnoughGems));
    EXPECT_EQ(t.wallet().gems, 320);
    EXPECT_FALSE(owns(t.wallet(), "midnight-board"));

    t.events.click("buy", "aurora-board"); // 300
    // 320 - 300 = 20. The refused purchase before it took nothing.
    EXPECT_EQ(t.wallet().gems, 20);
    EXPECT_TRUE(owns(t.wallet(), "aurora-board"));
    EXPECT_EQ(t.wallet().eq.at("board"), "aurora-board");
    EXPECT_EQ(t.applied.back(), "board=#0e2a3a/#8a7dff");
    EXPECT_EQ(t.toasts().back(), "Aurora board is yours!");
    EXPECT_TRUE(t.layerHas("data-nm=\"unequip\" data-arg=\"board\""));

    t.events.click("buy", "aurora-board"); // owned: never charged twice
    t.events.click("buy", "supporter-board");
    t.events.click("buy", "no-such-board");
    EXPECT_EQ(t.wallet().gems, 20);
}

// The effect is kept in two places: fx holds the choice (auto, off or an item's id) and eq["fx"]
// the worn item. Equipping and unequipping must change both together, or the switch and the item
// cards would disagree.
TEST(HubClicks, EquipUnequipAndTheEffectSwitch) {
    Hub t("2026-12-15");
    t.storage.values["nimbra.nm.glintara"] = R"({"v":1,"inv":["candy-board","fx-autumn"],"fx":"off"})";
    t.start();
    // It is winter, but the stored "off" wins over the season's snow.
    EXPECT_EQ(t->fx()->kind, "none");
    t.events.click("shop");
    t.events.click("tab", "fx");
    EXPECT_EQ(t->shopTab(), ShopTab::Fx);
    EXPECT_TRUE(t.layerHas("class=\"on\" data-nm=\"fx\" data-arg=\"off\""));
    EXPECT_TRUE(
        t.layerHas("class=\"nm-item own\"><canvas width=\"96\" height=\"96\" data-nm-paint=\"item:fx-supporter\""));

    t.events.click("fx", "auto"); // "This season" brings the running season's effect back
    EXPECT_EQ(t.wallet().fx, "auto");
    EXPECT_EQ(t->fx()->kind, "snow");
    EXPECT_TRUE(t.layerHas("class=\"on\" data-nm=\"fx\" data-arg=\"auto\""));
    // The click redraws the panel and with it the button, so focus is set again by selector;
    // otherwise the keyboard would lose its place.
    EXPECT_EQ(t.page.focused, "#nm [data-nm=\"fx\"][data-arg=\"auto\"]");

    t.events.click("equip", "fx-autumn"); // an owned effect item: chosen and marked Using
    EXPECT_EQ(t.wallet().fx, "fx-autumn");
    EXPECT_EQ(t.wallet().eq.at("fx"), "fx-autumn");
    EXPECT_EQ(t->fx()->kind, "leaves");
    EXPECT_TRUE(t.layerHas("data-nm=\"unequip\" data-arg=\"fx\""));
    // With an item in use, neither auto nor off may be marked as chosen.
    EXPECT_FALSE(t.layerHas("class=\"on\" data-nm=\"fx\""));

    t.events.click("unequip", "fx");
    // Taking the item off falls back to the season's effect, not to "off".
    EXPECT_EQ(t.wallet().fx, "auto");
    EXPECT_EQ(t.wallet().eq.count("fx"), 0u);
    EXPECT_EQ(t->fx()->kind, "snow");

    t.events.click("fx", "sideways"); // not a choice
    EXPECT_EQ(t.wallet().fx, "auto");

    t.events.click("equip", "candy-board");
    EXPECT_EQ(t.applied.back(), "board=#4a1f3e/#7fd7ff");
    t.events.click("equip", "ember-board"); // not owned
    // The refused equip keeps the board worn before, instead of clearing the slot.
    EXPECT_EQ(t.wallet().eq.at("board"), "candy-board");
    t.events.click("unequip", "board");
    // The game is told of the empty slot too, so it can drop the look it was showing.
    EXPECT_EQ(t.applied.back(), "board=none");
    EXPECT_EQ(t.wallet().eq.count("board"), 0u);
    EXPECT_EQ(t->tab(), Panel::Shop);
}

// A season's night board is a track reward while that season runs and can be bought during the
// others. The two dates show it from both sides.
TEST(HubClicks, ShopTabsOnTheirDays) {
    Hub winter("2026-12-15");
    winter.start();
    winter.events.click("shop");
    // Looks: the supporter looks owned from the first start.
    EXPECT_TRUE(winter.layerHas("<h3>Boards</h3>"));
    EXPECT_TRUE(winter.layerHas("data-nm=\"equip\" data-arg=\"supporter-board\""));
    EXPECT_TRUE(winter.layerHas("data-nm=\"buy\" data-arg=\"aurora-board\""));
    // The closing quote makes this the plain winter-board only, not its night or deluxe variants.
    EXPECT_FALSE(winter.layerHas("item:winter-board\"")); // season looks are not in Looks
    winter.events.click("tab", "season");
    EXPECT_TRUE(winter.layerHas("<h3>Winter (now)</h3>"));
    std::string layer = winter.layer();
    std::size_t night = layer.find("item:winter-board-night");
    ASSERT_NE(night, std::string::npos);
    // Cuts the text from the item's name to the next closing div, so that the note found belongs
    // to this card and not to a neighbour.
    std::string card = layer.substr(night, layer.find("</div>", night) - night);
    EXPECT_NE(card.find("<small class=\"nm-note\">Season reward</small>"), std::string::npos);
    // The night board has no button of any kind in its own season.
    EXPECT_FALSE(winter.layerHas("data-arg=\"winter-board-night\""));
    EXPECT_TRUE(winter.layerHas("data-nm=\"buy\" data-arg=\"halloween-board-night\""));
    EXPECT_FALSE(winter.layerHas("item:halloween-board-deluxe")); // deluxe only on the track
    // An unknown tab name leaves the current tab in place.
    winter.events.click("tab", "nope");
    EXPECT_EQ(winter->shopTab(), ShopTab::Season);

    Hub halloween("2027-10-25");
    halloween.start();
    halloween.events.click("shop");
    halloween.events.click("tab", "season");
    EXPECT_TRUE(halloween.layerHas("data-nm=\"buy\" data-arg=\"winter-board-night\""));
    // A new wallet has no gems, so the purchase gets as far as the price and stops there.
    halloween.events.click("buy", "winter-board-night");
    EXPECT_EQ(halloween.lastToast(), std::string(kNotEnoughGems));
}

TEST(HubClicks, KeyTabMakesCopiesAndJoinsKeys) {
    Hub t;
    t.start();
    t.events.click("shop");
    t.events.click("tab", "key");
    EXPECT_TRUE(t.layerHas("data-nm=\"makekey\">Get my nimbra key</button>"));
    EXPECT_TRUE(t.layerHas("<input id=\"nm-keyin\""));
    // Looking at the key tab must not create a key: one is made and stored only on request.
    EXPECT_EQ(t.storage.values.count("nimbra.player"), 0u); // not made until asked for

    // Making the key also turns it on and syncs at once; the clock has not moved, so this is not
    // the start-up sync.
    t.events.click("makekey");
    EXPECT_TRUE(isKeyOn(t.storage));
    ASSERT_EQ(t.http.to("/api/sync").size(), 1u);
    std::string shown = displayKey(t.storage.values["nimbra.player"]);
    EXPECT_TRUE(t.layerHas("<b id=\"nm-keytext\">" + shown + "</b>"));

    t.events.click("copykey");
    EXPECT_EQ(t.clipboard.written.back(), shown);
    EXPECT_EQ(t.lastToast(), "Key copied. Keep it somewhere safe.");
    t.clipboard.ok = false;
    // The clipboard now refuses, but the key is on the page, so the hub can select its text for
    // the player to copy by hand.
    t.elements.keyShowing = true;
    t.events.click("copykey");
    EXPECT_EQ(t.lastToast(), "Key selected: copy it with your device.");

    struct Case {
        const char *typed;
        glintara::HttpResponse answer;
        const char *toast;
    } cases[] = {
        {"NIM-1234", {200, R"({"gems":0})"}, "That does not look like a nimbra key. It starts with NIM-."},
        {shown.c_str(), {200, R"({"gems":0})"}, "That is already this device's key."},
        {"nim 22222 33333 44444 55555", {404, ""}, "That key was not found. Check it and try again."},
        {"nim 22222 33333 44444 55555", {0, ""}, "No connection right now. Try again in a moment."},
        {"nim 22222 33333 44444 55555", {200, R"({"gems":0})"}, "Welcome back! Your things from that key are here."},
    };
    // The order matters. The last three cases type the same key, so a failed join must keep the
    // old one: had the 404 stored the typed key, the next try would say it is already this
    // device's key. A badly formed key is refused before the answer plays a part.
    for (const auto &c : cases) {
        t.elements.values["nm-keyin"] = c.typed;
        t.routes["/api/sync"] = c.answer;
        EXPECT_TRUE(t.events.key("Enter", true, true));
        EXPECT_EQ(t.lastToast(), c.toast) << c.typed;
    }
    nlohmann::json joined = nlohmann::json::parse(t.http.to("/api/sync").back().body);
    EXPECT_EQ(joined["player"], "nk_22222333334444455555");
    EXPECT_EQ(joined["join"], true);
    // Only the last case, a 200 with a balance, replaces the stored key.
    EXPECT_EQ(t.storage.values["nimbra.player"], "nk_22222333334444455555"); // the device uses it from now on
    EXPECT_EQ(t->shopTab(), ShopTab::Key);
}

// A third toast pushes out the oldest. Each fades after 2600 ms and is removed 500 ms later, so
// both phases need the clock moved.
TEST(HubToasts, AtMostTwoAndEachGoesAfterItsTime) {
    Hub t;
    t.start();
    t->toast("one");
    t->toast("two");
    t->toast("<three>");
    // Toast text is escaped on its way into the markup, so a message with angle brackets shows as
    // text.
    EXPECT_EQ(t.toasts(), (std::vector<std::string>{"two", "&lt;three&gt;"}));
    EXPECT_EQ(t.elements.appended[1].markup, "<div id=\"nm-toasts\" role=\"status\" aria-live=\"polite\"></div>");
    t.clock.advance(2600);
    // Toasts are numbered in the order they were made, and "two" keeps number 2 although it is now
    // the first one shown.
    EXPECT_EQ(t.page.classes["nm-toast-2"], " out");
    EXPECT_EQ(t.page.classes.count("nm-toast-1"), 0u); // already gone, never faded
    t.clock.advance(500);
    EXPECT_TRUE(t.toasts().empty());
    t->toast("four");
    // The box is used again after it has emptied, with nothing left over from before.
    EXPECT_EQ(t.toasts(), (std::vector<std::string>{"four"}));
}

// The notice goes up before the install begins. It stays while the install runs, and is taken down
// and replaced by a toast only when the install reports an error.
TEST(HubNotice, StaysForAnInstallAndGoesWhenTheUpdateFailed) {
    HubSettings desktop;
    desktop.platform = Platform::Desktop;
    Hub installing;
    installing.hostUpdater.offer = glintara::UpdateOffer{7, "0.4.0"};
    installing.start(desktop);
    installing.clock.advance(2500);
    EXPECT_EQ(installing.elements.appended.back().markup, noticeHtml("Updating glintara to version 0.4.0…"));
    EXPECT_TRUE(installing.page.removed.empty());
    // The installer gets the number from the offer, not the version text shown in the notice.
    EXPECT_EQ(installing.hostUpdater.installs, (std::vector<std::int64_t>{7}));
    EXPECT_EQ(installing->updateStatus(), "installing");

    Hub failed;
    failed.hostUpdater.offer = glintara::UpdateOffer{7, "0.4.0"};
    failed.hostUpdater.installError = "signature mismatch";
    failed.start(desktop);
    failed.clock.advance(2500);
    EXPECT_EQ(failed.page.removed, (std::vector<std::string>{"nm-notice"}));
    EXPECT_EQ(failed.lastToast(), "The update could not be installed. glintara will try again next time.");
    // The reason is kept in the status for debugging; the toast leaves it out.
    EXPECT_EQ(failed->updateStatus(), "error: signature mismatch");

    Hub quiet; // an error without a notice shows nothing
    quiet.hostUpdater.checkError = "offline";
    quiet.start(desktop);
    quiet.clock.advance(2500);
    EXPECT_TRUE(quiet.toasts().empty());
}

// One change of the page's body makes the hub look for waiting canvases, progress bars and result
// cards, and handle each of them.
TEST(HubPaint, CanvasesBarsAndResultCards) {
    Hub t("2026-12-15");
    t.start();
    // The scale is min(3, 2) = 2, which limits how many pixels are painted.
    t.marks.ratio = 3; // capped at 2
    t.marks.waitingCanvases = {{1, "motif:winter", 44, 44},
                               {2, "item:aurora-board", 96, 96},
                               {3, "item:gone", 56, 56},
                               {4, "motif:nowhere", 88, 88}};
    // Fill values are fractions of the full bar, given as text.
    t.marks.waitingFills = {{5, "0.0758"}, {6, "7"}, {7, "junk"}};
    t.marks.waitingCards = {
        {8, "Out of moves", std::nullopt, "Out of moves So close! Try again Back to map", false, false},
        {9, "Level 12 complete!", "4,560", "Level 12 complete! 4,560", true, false}};
    t.events.bodyChanged();
    for (int canvas : {1, 2, 3, 4}) {
        ASSERT_EQ(t.marks.drawn.count(canvas), 1u) << canvas;
        EXPECT_EQ(t.marks.drawn[canvas].scale, 2);
        // The scale has to be set before anything is drawn, so that the painting code can work in
        // the canvas's unscaled size.
        EXPECT_EQ(t.marks.drawn[canvas].canvas->calls.front(), "scale(2,2)");
    }
    EXPECT_GT(t.marks.drawn[1].canvas->calls.size(), 10u); // a tile was painted
    EXPECT_TRUE(t.marks.drawn[2].canvas->has("colorStop(1,0,#3ad1b0)"));
    // The one call is the scale itself. An unknown name still counts as handled, so it is not
    // tried again at each change.
    EXPECT_EQ(t.marks.drawn[3].canvas->calls.size(), 1u); // names nothing: blank
    EXPECT_EQ(t.marks.drawn[4].canvas->calls.size(), 1u);
    // 0.0758 is 7.58 percent and rounds to 8, 7 is cut to 100, and text that is no number gives 0.
    EXPECT_EQ(t.marks.widths, (std::map<int, int>{{5, 8}, {6, 100}, {7, 0}}));

    // This card has no score, so the share text is built from its title alone.
    EXPECT_NE(t.marks.shares[8].find("data-arg=\"Out of moves in glintara. Can you beat me?\""), std::string::npos);
    EXPECT_EQ(t.marks.shares.count(9), 0u); // the game gave it its own share button
    for (int card : {8, 9}) EXPECT_NE(t.marks.appendedToCard[card].find("More nimbra games"), std::string::npos);
    EXPECT_EQ(t.page.vars[".nm-more-g[data-arg=\"skyvane\"] .nm-sq --nm-sq"], "#6a8cff");

    t.events.bodyChanged(); // handled ones do not come back
    EXPECT_EQ(t.marks.drawn.size(), 4u);
}

// The text is copied first in every case. The web build then tries the share sheet, and the
// messaging link follows only if the sheet is missing or fails.
TEST(HubShare, ClipboardThenShareSheetOrTheMessagingLink) {
    const std::string full = "Hi & bye https://nimbra.example/glintara/";
    struct Case {
        Platform platform;
        bool sheet;
        glintara::ShareResult result;
        bool link;
    } cases[] = {
        {Platform::Web, true, glintara::ShareResult::Shared, false},
        {Platform::Web, true, glintara::ShareResult::Cancelled, false},
        {Platform::Web, true, glintara::ShareResult::Failed, true},
        {Platform::Web, false, glintara::ShareResult::Shared, true},
        {Platform::Desktop, true, glintara::ShareResult::Shared, true},
    };
    // Cancelling counts as the player's answer, so no link opens after it. Desktop goes straight
    // to the link, although a sheet is present in its case.
    for (const auto &c : cases) {
        Hub t;
        t.sheet.has = c.sheet;
        t.sheet.result = c.result;
        HubSettings settings;
        settings.platform = c.platform;
        t.start(settings);
        t.events.click("share", "Hi & bye");
        EXPECT_EQ(t.clipboard.written, (std::vector<std::string>{full})) << platformName(c.platform);
        // The web build opens a window, while the desktop build asks its host to open the address.
        std::vector<std::string> opened = c.platform == Platform::Web ? t.opener.windows : t.opener.hostOpened;
        if (c.link) {
            // Everything after "text=" is percent-encoded. A bare & would end the parameter and
            // cut the message off after "Hi ".
            EXPECT_EQ(opened, (std::vector<std::string>{
                                  "https://wa.me/?text=Hi%20%26%20bye%20https%3A%2F%2Fnimbra.example%2Fglintara%2F"}));
            EXPECT_EQ(t.lastToast(), "Link copied too, so you can paste it anywhere.");
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(t.toasts().empty());
            EXPECT_EQ(t.sheet.offers.at(0).url, "https://nimbra.example/glintara/");
        }
    }
}

// The argument of a game click is looked up as a game's id and never used as an address. When the
// preferred way out is refused, the page itself navigates there.
TEST(HubShare, AddressesLeaveThroughTheRightDoor) {
    Hub desktop;
    HubSettings onDesktop;
    onDesktop.platform = Platform::Desktop;
    desktop.start(onDesktop);
    desktop.opener.hostOk = false;
    desktop.clipboard.has = false;
    desktop.events.click("game", "lumora");
    EXPECT_EQ(desktop.opener.hostOpened, (std::vector<std::string>{"https://nimbra.example/lumora/"}));
    EXPECT_EQ(desktop.opener.navigated, desktop.opener.hostOpened); // the host refused: the page goes itself
    desktop.events.click("game", "https://evil.example/");
    desktop.events.click("game", "glintara");
    // Still just the first address: neither a full URL nor the id of the running game opens
    // anything.
    EXPECT_EQ(desktop.opener.hostOpened.size(), 1u);

    Hub web;
    web.start();
    web.events.click("game", "quillory");
    EXPECT_EQ(web.opener.navigated, (std::vector<std::string>{"https://nimbra.example/quillory/"}));
    // With no window and no share sheet, the messaging link is left to the page's own navigation.
    web.opener.windowOk = false;
    web.sheet.has = false;
    web.events.click("share", "x");
    EXPECT_EQ(web.opener.navigated.back(), "https://wa.me/?text=x%20https%3A%2F%2Fnimbra.example%2Fglintara%2F");
    // What the desktop host's open-URL allow-list has to accept, and nothing more.
    EXPECT_EQ(openablePrefixes(HubSettings{}),
              (std::vector<std::string>{"https://nimbra.example/", "https://wa.me/?text="}));
}

TEST(HubStart, MakesTheOverlayAndRunsTheChosenEffect) {
    Hub t("2027-10-25");
    glintara::FakeOverlaySurface surface;
    glintara::FakeOffscreens offscreens;
    glintara::FakeRandom random;
    OverlayPorts overlay{surface, offscreens, random, t.clock};
    // Built by hand instead of through start(), because the overlay ports have to be passed in
    // when the hub is made.
    t.hub.emplace(t.ports(&overlay));
    glintara::MetaHooks h;
    h.game = h.title = "glintara";
    h.slots = gameSlots();
    t->init(h);
    EXPECT_TRUE(offscreens.made.empty()); // not in the start's own task: the map's first frame comes first
    // Runs the task that was queued with no delay, without moving the time.
    t.clock.advance(0);
    EXPECT_FALSE(surface.off);
    EXPECT_EQ(offscreens.made.size(), 4u); // Halloween's bats: two motifs in two colours
    t->onClick({"fx", "off", false});
    // Switching the effect off also turns the surface off, not only the drawing on it.
    EXPECT_TRUE(surface.off);
}

// Two things start a sync here: the timer after start, and hiding the page while something is
// unreported. "Dirty" means never synced, or changed since the last sync that worked.
TEST(HubSync, RunsAfterStartAndWhenTheDirtyPageHides) {
    Hub off;
    off.start();
    off.clock.advance(5000);
    off.events.hide();

    EXPECT_TRUE(off.http.to("/api/sync").empty()); // the key is off: nothing is sent

    Hub on;
    on.storage.values["nimbra.keyon"] = "1";
    // The failed first sync leaves the hub dirty, which is what makes hiding the page send a
    // second one.
    on.routes["/api/sync"] = {0, ""}; // offline at first
    on.start();
    on.clock.advance(1199);
    EXPECT_TRUE(on.http.to("/api/sync").empty());
    on.clock.advance(1);
    ASSERT_EQ(on.http.to("/api/sync").size(), 1u);
    EXPECT_FALSE(on.http.to("/api/sync")[0].keepalive);
    on.routes["/api/sync"] = {200, R"({"gems":0})"};
    on.events.hide(); // never synced: dirty
    ASSERT_EQ(on.http.to("/api/sync").size(), 2u);
    // A request sent while the page goes away needs keepalive, or the browser may drop it with the
    // page. The timed sync above does without it.
    EXPECT_TRUE(on.http.to("/api/sync")[1].keepalive);
    on.events.hide(); // synced and unchanged: nothing to send
    EXPECT_EQ(on.http.to("/api/sync").size(), 2u);
    // Points change no gems, so a check of pend alone would miss them and the season progress
    // would stay on this device.
    on->points(10); // season progress changes the signature
    on.events.hide();
    EXPECT_EQ(on.http.to("/api/sync").size(), 3u);
    on.clock.advance(60'000); // no periodic sync
    EXPECT_EQ(on.http.to("/api/sync").size(), 3u);
}

// The hub exists here but init() was never called. Each entry point must cope with that, returning
// empty values and writing nothing to storage.
TEST(HubBeforeInit, SaysNothingAndDoesNothing) {
    Hub t;
    t.hub.emplace(HubPorts{t.page, t.elements, t.events, t.marks, t.clock, t.storage, t.secure, t.clipboard, t.sheet,
                           t.opener, [&t] { return t.today; }});
    EXPECT_EQ(t->menuHtml(), "");
    EXPECT_EQ(t->readyCount(), 0u);
    t->points(10);
    t->autoDaily();
    t->onClick({"shop", "", false});
    t->paint();
    EXPECT_FALSE(t->isOpen());
    EXPECT_TRUE(t.storage.values.empty());
}

} // namespace
} // namespace nimbra
