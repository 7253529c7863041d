// Markup built from data: escaping, button actions, HUDs and the score bar.
#include <gtest/gtest.h>

#include <set>

#include "game/shell/act.h"
#include "game/shell/cards.h"
#include "game/shell/huds.h"
#include "game/shell/markup.h"

namespace glintara {
namespace {

// Checks the strings that the markup builders make from plain data, with no shell or page
// involved. Action names tie the two sides together: a button carries one in data-a, and parseAct
// turns it back into an Act. The first tests hold that link in both directions, and the rest fill
// small structs and search the resulting text for escaping, optional parts and states. The score
// bar is checked as numbers, before it becomes markup.
TEST(Actions, EveryActionReadsBackFromItsNameAndNothingElseReads) {
    std::set<std::string_view> names;
    // Counts from 0 to Boost, so Boost has to stay the last Act and the values must have no gaps.
    // An action added after it would go unchecked here.
    for (int i = 0; i <= static_cast<int>(Act::Boost); ++i) {
        Act act = static_cast<Act>(i);
        EXPECT_TRUE(names.insert(actName(act)).second) << "two actions share " << actName(act);
        EXPECT_EQ(parseAct(actName(act)), act) << actName(act);
    }
    // Near misses: a misspelling, a capital, a trailing space and a plural. Names must match
    // exactly.
    for (std::string_view other : {"", "godialy", "Play", "play ", "boosts"}) EXPECT_FALSE(parseAct(other)) << other;
}

// Every data-a the markup builders write is one the shell reads, and every
// action has a button somewhere.
TEST(Actions, EveryButtonOfEveryScreenCarriesAKnownAction) {
    MapHud map;
    // Without a look name the map HUD leaves out its look button, and that action would be missing
    // from the count below.
    map.lookName = "Jewels";
    PlayHud play;
    // One booster is enough to bring the boost action into the play HUD.
    play.boosters = {{"hammer", "🔨", 1, false}};
    LevelCard numbered, daily; // daily: level 0
    numbered.n = 7;
    ResultsCard won, wonDaily;
    won.n = 7;
    LoseCard lost, lostDaily;
    // The lose card has a flag for the daily level, while the level and results cards above become
    // daily by leaving n unset.
    lostDaily.daily = true;
    const std::string html[] = {mapHudHtml(map),         playHudHtml(play),
                                levelCardHtml(numbered), levelCardHtml(daily),
                                resultsCardHtml(won),    resultsCardHtml(wonDaily),
                                loseCardHtml(lost),      loseCardHtml(lostDaily),
                                pauseCardHtml(false),    settingsCardHtml(true, true, "T", "1"),
                                howCardHtml({"p"}),      looksCardHtml({{"jewel", "Jewels", "Normal", true}})};
    std::set<Act> seen;
    const std::string attr = "data-a=\"";
    for (const std::string &h : html)
        for (size_t at = h.find(attr); at != std::string::npos; at = h.find(attr, at + 1)) {
            size_t from = at + attr.size();
            // Takes the text between the quotes, so data-a="go" gives go.
            std::string name = h.substr(from, h.find('"', from) - from);
            std::optional<Act> act = parseAct(name);
            // Stops the test here, because the next line reads the value.
            ASSERT_TRUE(act) << name;
            seen.insert(*act);
        }
    // The set drops repeats, so its size equals the number of actions only if each one has a
    // button in some card or HUD above. A new action needs a sample here that shows its button.
    EXPECT_EQ(seen.size(), static_cast<size_t>(Act::Boost) + 1);
}

// The apostrophe passes unchanged, so escaped text is fit for attributes in double quotes but not
// in single ones. The ampersands that escaping adds are not escaped again: <i> becomes &lt;i&gt;
// and not &amp;lt;i&amp;gt;.
TEST(Markup, EscapesTheFourCharacters) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"a & b", "a &amp; b"}, {"<i>", "&lt;i&gt;"}, {"say \"hi\"", "say &quot;hi&quot;"}, {"it's", "it's"}, {"", ""}};
    for (const Case &c : cases) EXPECT_EQ(escapeHtml(c.in), c.out) << c.in;
}

TEST(Markup, TextsFromDataNeverBecomeMarkup) {
    MapHud map;
    map.title = "<script>x</script>";
    map.subtitle = "a \"b\"";
    map.lookName = "R&D";
    std::string html = mapHudHtml(map);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("a &quot;b&quot;"), std::string::npos);
    EXPECT_NE(html.find("🎨 R&amp;D"), std::string::npos);

    // This id would end its attribute and open a tag if it were written as it is.
    std::string looks = looksCardHtml({{"x\"><b", "N<", "Hard", false}});
    EXPECT_EQ(looks.find("x\"><b"), std::string::npos);
    std::string settings = settingsCardHtml(true, false, "T&T", "9.8.7");
    EXPECT_NE(settings.find("T&amp;T v9.8.7"), std::string::npos);
}

TEST(Markup, MapHudWithoutLooksHasNoLookPill) {
    // The look name stays empty, and that is what removes the pill.
    MapHud map;
    map.top = 12;
    map.stars = 31;
    std::string html = mapHudHtml(map);
    EXPECT_EQ(html.find("data-a=\"looks\""), std::string::npos);
    EXPECT_NE(html.find("Play level 12"), std::string::npos);
    EXPECT_NE(html.find("</i>31</span>"), std::string::npos);
    // With no streak the label is the bare word, without the dot and the count.
    EXPECT_NE(html.find(">Daily</button>"), std::string::npos);
}

TEST(Markup, ScoreBarIsFullAt110PercentOfTheThirdThreshold) {
    std::array<int, 3> stars{1000, 2000, 3000};
    struct Case {
        int score;
        double fill;
        std::array<bool, 3> lit;
    } cases[] = {{0, 0, {false, false, false}},
                 {1000, 1000 / 3300.0 * 100, {true, false, false}},
                 {2999, 2999 / 3300.0 * 100, {true, true, false}},
                 {3300, 100, {true, true, true}},
                 {99999, 100, {true, true, true}}};
    for (const Case &c : cases) {
        PlayHud h = scoreBar({}, c.score, stars);
        EXPECT_NEAR(h.fill, c.fill, 1e-9) << c.score;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h.ticks[k].lit, c.lit[k]) << c.score << " tick " << k;
    }
    PlayHud h = scoreBar({}, 0, stars);
    // The third tick stands at 3000 / 3300, about 90.9 percent, so the bar still has room to grow
    // after the last star.
    EXPECT_NEAR(h.ticks[2].x, 100 / 1.1, 1e-9);
}

TEST(Markup, PlayHudChipsAndBoosters) {
    PlayHud h;
    h.moves = 7;
    h.moveWord = "moves";
    // Each goal has its icon as ready markup, a done flag and the count as formatted text. A done
    // goal shows a check mark in place of its count, so the 0 never appears.
    h.goals = {{"<i class=\"m3-gi m3-gi-ice\"></i>", true, "0"}, {"<img alt=\"\" src=\"t.webp\">", false, "1,250"}};
    // The last field marks a booster as armed, which gives aria-pressed. The shuffle with 0 left
    // has to come out disabled.
    h.boosters = {{"hammer", "🔨", 2, true}, {"shuffle", "🔀", 0, false}};
    std::string html = playHudHtml(h);
    EXPECT_NE(html.find("<div class=\"m3-goal done\"><i class=\"m3-gi m3-gi-ice\"></i><b>✓</b></div>"),
              std::string::npos);
    EXPECT_NE(html.find("<b>1,250</b>"), std::string::npos);
    EXPECT_NE(html.find("<b>7</b><small>moves</small>"), std::string::npos);
    EXPECT_NE(html.find("aria-pressed=\"true\""), std::string::npos);
    EXPECT_NE(html.find("data-b=\"shuffle\" aria-label=\"shuffle, 0 left\" disabled"), std::string::npos);
    EXPECT_NE(html.find("aria-label=\"Pause\""), std::string::npos);
    EXPECT_EQ(html.find("style="), std::string::npos) << "the page's policy forbids style attributes";
}

} // namespace
} // namespace glintara
