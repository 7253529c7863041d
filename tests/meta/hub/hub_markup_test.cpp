// The markup builders as pure functions of plain records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/catalogue.h"
#include "meta/hub/daily_panel.h"
#include "meta/hub/item_card.h"
#include "meta/hub/menu_bar.h"
#include "meta/hub/nm_act.h"
#include "meta/hub/reward_markup.h"
#include "meta/hub/season_panel.h"
#include "meta/hub/share_text.h"
#include "meta/hub/siblings.h"
#include "meta/hub/text_format.h"
#include "meta/season_calendar.h"

namespace nimbra {
namespace {

Instant noon(const char *day) { return *localNoon(day); }

bool has(const std::string &markup, std::string_view text) { return markup.find(text) != std::string::npos; }

// Counts every place where `text` starts, overlapping ones included, since the search resumes one
// character after each hit.
int count(const std::string &markup, std::string_view text) {
    int n = 0;
    for (std::size_t at = markup.find(text); at != std::string::npos; at = markup.find(text, at + 1)) ++n;
    return n;
}

// Built on the first call and kept, so pointers from findItem stay valid until the program ends.
const std::vector<CatalogueItem> &catalogue() {
    static const auto items = buildCatalogue(gameSlots(), builtinSeasonFile().seasons);
    return items;
}

TEST(HubText, NumbersUseEnglishGroupingAndDaysTheirPlural) {
    struct Case {
        std::int64_t n;
        // The minus sign is not counted as a digit: -4560 becomes "-4,560".
        const char *grouped;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {12600, "12,600"}, {1234567, "1,234,567"}, {-4560, "-4,560"}};
    for (const auto &c : cases) EXPECT_EQ(groupNumber(c.n), c.grouped) << c.n;
    EXPECT_EQ(daysText(1), "1 day");
    EXPECT_EQ(daysText(0), "0 days");
    EXPECT_EQ(daysText(62), "62 days");
    EXPECT_EQ(fractionText(0.5), "0.5");
    EXPECT_EQ(fractionText(1), "1");
    // At most four decimals, without trailing zeros: 0.5 stays "0.5" and 1 has no point at all.
    EXPECT_EQ(fractionText(1.0 / 3), "0.3333");
    // A space becomes %20 and not a plus sign, and ü is escaped as its two UTF-8 bytes, C3 and BC.
    EXPECT_EQ(encodeUriComponent("Level 12: 4,560? https://x/y/ ü"),
              "Level%2012%3A%204%2C560%3F%20https%3A%2F%2Fx%2Fy%2F%20%C3%BC");
}

TEST(HubActs, EveryNameParsesBackAndNothingElseDoes) {
    // Walks the enum by number, which relies on its values running from 0 without gaps and on Game
    // being the last. An action added after Game would not be checked here.
    for (int i = 0; i <= static_cast<int>(NmAct::Game); ++i) {
        auto act = static_cast<NmAct>(i);
        EXPECT_EQ(parseNmAct(nmActName(act)), act) << nmActName(act);
    }
    // Near misses: a capital letter, an underscore for the hyphen, a trailing space. Parsing is
    // exact and does not trim.
    for (const char *bad : {"", "Shop", "claim_all", "take-daily ", "play"}) EXPECT_EQ(parseNmAct(bad), std::nullopt);
}

TEST(HubMarkup, TextsFromDataAreEscapedEverywhere) {
    // A season file is outside data: every builder that shows its texts must escape them.
    SeasonEntry evil = builtinSeasonFile().seasons.front();
    evil.id = "winter";
    // A tag, a quote and an ampersand together cover both places a text can land in, element
    // content and attribute values.
    evil.name = "W<b>\"&";
    evil.tagline = "<script>x</script>";
    // The 90 days count both ends: 31 in December, 31 in January and 28 in February.
    ActiveSeason season{evil, "winter-2026", "2026-12-01", "2027-02-28", 90, 62};
    // Built from the altered season, so the item texts shown by the card and the reward come from
    // it too.
    std::vector<CatalogueItem> items = buildCatalogue(gameSlots(), {evil});
    WalletRecord wallet;

    std::string bar = menuBarHtml({season, 0, false, 0});
    std::string panel = seasonPanelHtml({0, "g<a>me", season, {}, {}, 0, NextEvent{evil, 3}}, items);
    std::string card = itemCardHtml(items.front(), wallet, std::nullopt);
    std::string reward = rewardHtml(Reward::itemOf(items.front().id), items);
    std::string share = shareButtonHtml("I said \"<hi>\" & left");
    std::string block = siblingBlockHtml({{"x<y", "a \"b\" & c", "#000000"}});
    // The builders write <b> themselves, as in the menu bar's season name, so the check looks for
    // it followed by the raw quote, which only the unescaped name would give. <a> would come from
    // the panel's title and <y from the sibling's id.
    for (const std::string *markup : {&bar, &panel, &card, &reward, &share, &block}) {
        EXPECT_FALSE(has(*markup, "<b>\"")) << *markup;
        EXPECT_FALSE(has(*markup, "<script>")) << *markup;
        EXPECT_FALSE(has(*markup, "<a>")) << *markup;
        EXPECT_FALSE(has(*markup, "<y")) << *markup;
    }
    EXPECT_TRUE(has(bar, "W&lt;b&gt;&quot;&amp;"));
    EXPECT_TRUE(has(panel, "&lt;script&gt;x&lt;/script&gt;"));
    EXPECT_TRUE(has(share, "data-arg=\"I said &quot;&lt;hi&gt;&quot; &amp; left\""));
}

TEST(HubMarkup, RewardsShowGemsAsIsCoinsGroupedAndItemsWithTheirTile) {
    // The same amount is used for both currencies to show the difference: gems stay 1000, coins
    // become 1,000.
    EXPECT_EQ(rewardHtml(Reward::gems(1000), {}),
              "<span class=\"nm-rw\"><i class=\"nm-gem\" aria-hidden=\"true\"></i>1000</span>");
    EXPECT_EQ(rewardHtml(Reward::coins(1000), {}),
              "<span class=\"nm-rw\"><i class=\"nm-coin\" aria-hidden=\"true\"></i>1,000</span>");
    std::string item = rewardHtml(Reward::itemOf("winter-board-deluxe"), catalogue());
    EXPECT_TRUE(has(item, "class=\"nm-rw nm-rw-item\""));
    EXPECT_TRUE(has(item, "width=\"56\" height=\"56\" data-nm-paint=\"item:winter-board-deluxe\""));
    EXPECT_TRUE(has(item, "<small>Winter deluxe board</small>"));
    // An item missing from the catalogue gives no markup at all, while its toast below keeps the
    // "New: " and has nothing after it.
    EXPECT_EQ(rewardHtml(Reward::itemOf("gone-board"), catalogue()), "");

    EXPECT_EQ(rewardToast(Reward::gems(20), {}, std::nullopt), "+20 gems");
    // The optional text replaces the word for coins.
    EXPECT_EQ(rewardToast(Reward::coins(1200), {}, std::string("Acorns")), "+1,200 Acorns");
    EXPECT_EQ(rewardToast(Reward::itemOf("fx-winter"), catalogue(), std::nullopt), "New: Winter effect");
    EXPECT_EQ(rewardToast(Reward::itemOf("gone-board"), catalogue(), std::nullopt), "New: ");
}

TEST(HubMarkup, MenuBarShowsTheSeasonItsBadgeAndTheReadyGift) {
    // Winter also covers this day, but the shorter New Year event is the one returned. It is the
    // event's last day, and today counts, hence "1 day left".
    auto season = activeSeason(builtinSeasonFile(), noon("2027-01-06"));
    std::string bar = menuBarHtml({season, 2, true, 12600});
    EXPECT_TRUE(has(bar, "data-nm=\"season\""));
    EXPECT_TRUE(has(bar, "data-nm-paint=\"motif:newyear\""));
    EXPECT_TRUE(has(bar, "<b>New Year</b><small>Happy New Year! · 1 day left</small>"));
    EXPECT_TRUE(has(bar, "class=\"nm-badge\""));
    EXPECT_TRUE(has(bar, "class=\"nm-btn nm-glow\" data-nm=\"daily\""));
    EXPECT_TRUE(has(bar, "nm-dot"));
    EXPECT_TRUE(has(bar, "12,600"));

    // Without a season the season button is left out entirely; the shop button stays.
    std::string quiet = menuBarHtml({std::nullopt, 0, false, 0});
    EXPECT_FALSE(has(quiet, "nm-season"));
    EXPECT_FALSE(has(quiet, "nm-glow"));
    EXPECT_FALSE(has(quiet, "nm-dot"));
    EXPECT_TRUE(has(quiet, "data-nm=\"shop\""));
}

// The classes of the seven day cells, "" for a plain cell.
std::vector<std::string> dayClasses(const std::string &panel) {
    std::vector<std::string> out;
    for (std::size_t at = panel.find("class=\"nm-day"); at != std::string::npos;
         at = panel.find("class=\"nm-day", at + 1)) {
        // The wrapper's class nm-days begins with the same 13 characters as a cell's, so the
        // search finds it as well and it has to be skipped.
        if (panel.compare(at, 14, "class=\"nm-days") == 0) continue;
        // `start` is just past "nm-day". For class="nm-day now" the rest is " now", and the + 1
        // drops its space. A plain cell has an empty rest and is handled apart, because end -
        // start - 1 would wrap around to a huge length.
        std::size_t start = at + 13, end = panel.find('"', start);
        out.push_back(panel.substr(start, end - start) == "" ? "" : panel.substr(start + 1, end - start - 1));
    }
    return out;
}

// `step` is the number of days claimed in the current week. Zero is ambiguous by itself: with a
// gift ready it is a fresh week, without one the seventh day was claimed today and all cells are
// done. A step out of range is brought back by sevens: -13 + 14 = 1, so one day is done and the
// second is next.
TEST(HubMarkup, DailyCellsFollowTheCycle) {
    struct Case {
        std::int64_t step;
        bool ready;
        std::vector<std::string> cells;
    } cases[] = {
        {0, true, {"now", "", "", "", "", "", ""}},                           // a new player
        {3, true, {"done", "done", "done", "now", "", "", ""}},               // day 4 waiting
        {3, false, {"done", "done", "done", "", "", "", ""}},                 // day 3 claimed today
        {0, false, {"done", "done", "done", "done", "done", "done", "done"}}, // day 7 claimed today
        {-13, true, {"done", "now", "", "", "", "", ""}},                     // a stored step out of range
    };
    for (const auto &c : cases) {
        std::string panel = dailyPanelHtml(0, c.ready, c.step);
        EXPECT_EQ(dayClasses(panel), c.cells) << c.step << " " << c.ready;
        // Comparing with `ready` checks both directions: the button and the "Claimed today" line
        // must never show together.
        EXPECT_EQ(has(panel, "data-nm=\"take-daily\">Claim today's gift</button>"), c.ready);
        EXPECT_EQ(has(panel, "Claimed today. Come back tomorrow!"), !c.ready);
    }
    std::string panel = dailyPanelHtml(0, true, 0);
    EXPECT_TRUE(has(panel, "<small>Day 7</small>"));
    EXPECT_TRUE(has(panel, ">60</span>"));
}

// A panel for 15 December 2026 with the given points and claimed free tiers. `claimable` stays at
// its default here; the panel takes it as given, so a test that needs the button sets it.
SeasonPanelView winterView(std::int64_t pts, std::vector<std::int64_t> free = {}) {
    SeasonPanelView view;
    view.title = "glintara";
    view.season = activeSeason(builtinSeasonFile(), noon("2026-12-15"));
    view.track = buildTrack(*view.season, gameSlots(), std::nullopt);
    view.progress.pts = pts;
    view.progress.free = std::move(free);
    return view;
}

TEST(HubMarkup, SeasonTrackCellsAndTheClaimAllButton) {
    // 25 points reach tiers 1 and 2: tier 1's reward claimed, tier 2's two waiting.
    SeasonPanelView view = winterView(25, {0});
    view.claimable = 2;
    std::string panel = seasonPanelHtml(view, catalogue());
    EXPECT_TRUE(has(panel, "<h2 id=\"nm-title\">Winter season</h2>"));
    EXPECT_TRUE(has(panel, "class=\"nm-panel nm-wide\""));
    EXPECT_EQ(count(panel, "class=\"nm-tier on\""), 2);
    // With the two reached tiers this makes ten in the track. The closing quote in the pattern
    // keeps "nm-tier on" out of the count.
    EXPECT_EQ(count(panel, "class=\"nm-tier\""), 8);
    EXPECT_TRUE(has(panel, "<div class=\"nm-cell done\">"));
    EXPECT_EQ(count(panel, "nm-tick"), 1);
    EXPECT_TRUE(has(panel, "data-nm=\"claim\" data-arg=\"1:f\""));
    EXPECT_TRUE(has(panel, "data-nm=\"claim\" data-arg=\"1:p\""));
    EXPECT_FALSE(has(panel, "data-arg=\"2:f\"")); // not reached yet
    EXPECT_EQ(count(panel, "nm-cell empty"), 5);  // tiers without a gold reward
    EXPECT_TRUE(has(panel, "data-nm-fill=\"0.0758\""));
    EXPECT_TRUE(has(panel, "Claim all rewards"));
    // Today is included: 17 days left in December, 31 in January and 28 in February make 76.
    EXPECT_TRUE(has(panel, "76 days left · 25 season points"));

    // With a single reward waiting, its own claim button is enough and the common one is not
    // shown.
    view.claimable = 1;
    EXPECT_FALSE(has(seasonPanelHtml(view, catalogue()), "Claim all rewards"));
}

TEST(HubMarkup, NextEventLine) {
    SeasonPanelView view = winterView(0);
    // Only the season and the next event are replaced; the track is still winter's, which has no
    // bearing on the line checked here.
    view.season = activeSeason(builtinSeasonFile(), noon("2027-03-08"));
    view.next = nextEvent(builtinSeasonFile(), noon("2027-03-08"));
    EXPECT_TRUE(has(seasonPanelHtml(view, catalogue()), "Next event: <b>Eid al-Fitr</b> in 1 day."));
    view.next = nextEvent(builtinSeasonFile(), noon("2027-05-15"));
    EXPECT_FALSE(has(seasonPanelHtml(view, catalogue()), "Next event"));

    // A default view has no season: the heading becomes general and the panel loses its wide form.
    std::string none = seasonPanelHtml({}, catalogue());
    EXPECT_TRUE(has(none, "<h2 id=\"nm-title\">Seasons</h2>"));
    EXPECT_TRUE(has(none, "No season is running right now."));
    EXPECT_FALSE(has(none, "nm-wide"));
}

TEST(HubMarkup, ItemCardOffersWhatCanBeDone) {
    WalletRecord wallet;
    wallet.inv = {"aurora-board", "candy-board", "fx-winter"};
    // Worn items are kept by slot, but the worn effect has its own field. Both are taken off by
    // the same action, with "fx" as the effect's slot name.
    wallet.eq = {{"board", "aurora-board"}};
    wallet.fx = "fx-winter";
    std::optional<std::string> winter = "winter";
    // The same unowned night board differs by the running season: in winter it is a reward to be
    // earned and has no buy button, in another season or in none it is sold for 350 gems. The last
    // case is a board of no season, on sale during winter too.
    struct Case {
        const char *id;
        std::optional<std::string> running;
        const char *expect;
    } cases[] = {
        {"aurora-board", winter, "class=\"nm-mini on\" data-nm=\"unequip\" data-arg=\"board\""},
        {"fx-winter", winter, "class=\"nm-mini on\" data-nm=\"unequip\" data-arg=\"fx\""},
        {"candy-board", winter, "data-nm=\"equip\" data-arg=\"candy-board\""},
        {"winter-board-night", winter, "<small class=\"nm-note\">Season reward</small>"},
        {"winter-board-night", std::string("halloween"), "data-nm=\"buy\" data-arg=\"winter-board-night\""},
        {"winter-board-night", std::nullopt, "aria-label=\"Buy Winter night board for 350 gems\""},
        {"midnight-sparkle", winter, "data-nm=\"buy\" data-arg=\"midnight-sparkle\""},
    };
    for (const auto &c : cases) {
        const CatalogueItem *item = findItem(catalogue(), c.id);
        // An ASSERT, because the next line dereferences the pointer; a missing id ends the test
        // here.
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_TRUE(has(itemCardHtml(*item, wallet, c.running), c.expect)) << c.id;
    }
    std::string worn = itemCardHtml(*findItem(catalogue(), "aurora-board"), wallet, winter);
    EXPECT_TRUE(has(worn, "class=\"nm-item own on\""));
    // The price appears as the buy button's text, and the note names the item's season, not the
    // running one.
    std::string night = itemCardHtml(*findItem(catalogue(), "winter-board-night"), wallet, std::string("halloween"));
    EXPECT_TRUE(has(night, "<small>Winter reward</small>")); // the note while not owned
    EXPECT_TRUE(has(night, ">350</button>"));
}

TEST(HubShareText, CardTextsAsTheyAreShared) {
    // The heading is trimmed and loses its closing "!" or ".". Only the score passed in is quoted,
    // so the 1,250 points still to do are not mistaken for one. A card counts as daily by its
    // heading or by its text in any case, as the last one shows with "DAILY".
    struct Case {
        const char *heading;
        std::optional<std::string> score;
        const char *text;
        const char *share;
    } cases[] = {
        {"Out of moves", std::nullopt, "Out of moves So close! Still to do: 1,250 points Try again Back to map",
         "Out of moves in glintara. Can you beat me?"},
        {"Level 12 complete!", "4,560", "Level 12 complete! 4,560 Next level Play again",
         "Level 12 complete in glintara: 4,560. Can you beat me?"},
        {" Level 3 complete. ", " 900 ", "Level 3 complete. 900",
         "Level 3 complete in glintara: 900. Can you beat me?"},
        {"Daily level done!", "7,200", "Daily level done! 7,200 Back to map",
         "I finished today's glintara daily challenge with 7,200. Can you beat me?"},
        {"Out of moves", std::nullopt, "Out of moves ... the DAILY level",
         "I finished today's glintara daily challenge. Can you beat me?"},
    };
    for (const auto &c : cases) EXPECT_EQ(cardShareText(c.heading, c.score, c.text, "glintara"), c.share) << c.heading;

    std::string button = shareButtonHtml("Out of moves in glintara. Can you beat me?");
    EXPECT_TRUE(
        has(button, "class=\"nm-share\" data-nm=\"share\" data-arg=\"Out of moves in glintara. Can you beat me?\""));
    EXPECT_TRUE(has(button, "nm-send"));
    EXPECT_TRUE(has(button, "Challenge a friend"));
}

std::vector<std::string> ids(const std::vector<Sibling> &list) {
    std::vector<std::string> out;
    for (const Sibling &s : list) out.push_back(s.id);
    return out;
}

TEST(HubSiblings, RotateByDateInStepsOfThreeWithoutThisGame) {
    const auto &all = siblingGames();
    // Seven entries are needed below, where the first seven are copied by iterator; a shorter list
    // must stop the test first.
    ASSERT_GE(all.size(), 7u);
    // Without glintara: lumora pebblet skyvane tidewink mossmere embervale quillory (7).
    struct Case {
        const char *day;
        std::vector<std::string> shown;
    } cases[] = {
        {"2026-12-15", {"skyvane", "embervale", "pebblet", "mossmere"}}, // 20261215 % 7 = 2
        {"2026-12-16", {"tidewink", "quillory", "skyvane", "embervale"}},
        {"2026-12-21", {"pebblet", "mossmere", "lumora", "tidewink"}}, // 20261221 % 7 = 1
    };
    // The date number modulo the list's length picks the first game, and each next one is three
    // further, wrapping at the end. For 15 December that is 2, 5, 8 - 7 = 1 and 4: skyvane,
    // embervale, pebblet, mossmere. Three and seven share no factor, so four steps never meet the
    // same game twice.
    for (const auto &c : cases) EXPECT_EQ(ids(siblingsFor(dateNumber(c.day), "glintara", all)), c.shown) << c.day;
    // Six entries: steps of three come back after two, and each shows once.
    std::vector<Sibling> six(all.begin(), all.begin() + 7); // lumora, glintara, ... mossmere
    // Drops glintara, leaving six entries with lumora at 0, pebblet at 1 and mossmere at 4.
    six.erase(six.begin() + 1);
    // 4 % 6 = 4 gives mossmere and 7 % 6 = 1 gives pebblet; 10 % 6 = 4 would be mossmere again, so
    // the list ends at two.
    EXPECT_EQ(ids(siblingsFor(4, "glintara", six)), (std::vector<std::string>{"mossmere", "pebblet"}));
    // With the game itself as the only entry nothing is left to pick from, and the result is empty
    // instead of a remainder by zero.
    EXPECT_TRUE(siblingsFor(5, "lumora", {{"lumora", "", ""}}).empty());

    std::string block = siblingBlockHtml(siblingsFor(dateNumber("2026-12-15"), "glintara", all));
    EXPECT_TRUE(has(block, "<small class=\"nm-more-t\">More nimbra games</small>"));
    EXPECT_EQ(count(block, "class=\"nm-more-g\" data-nm=\"game\""), 4);
    EXPECT_TRUE(has(block, "data-arg=\"skyvane\"><i class=\"nm-sq\" aria-hidden=\"true\"></i><span><b>skyvane</b>"));
    // The coloured square carries no inline style, so its colour is not set in this markup through
    // a style attribute.
    EXPECT_FALSE(has(block, "style="));
}

} // namespace
} // namespace nimbra
