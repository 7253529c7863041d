// The shell's start-up and the life of one level: judging, win, loss, results.
#include "tests/support/shell_fixture.h"

#include "game/config/level_for.h"
#include "base/number_text.h"
#include "game/save/save_record.h"
#include "generated/version.h"

namespace glintara {
namespace {

TEST_F(ShellTest, StartsOnTheMapWithButtonArtSplashAndCanvas) {
    open();
    EXPECT_EQ(shell->mode, Screen::Map);
    EXPECT_EQ(page.classes["hud"], "m3-maphud");
    EXPECT_TRUE(has(hud(), "Play level 1"));
    EXPECT_TRUE(has(hud(), "🎨 Jewels"));
    EXPECT_FALSE(has(hud(), "m3-metabar")) << "no meta layer, no meta markup";
    EXPECT_EQ(page.vars[":root --btn-yellow"], "url(\"http://127.0.0.1/art/btn-yellow.webp\")");
    EXPECT_EQ(page.vars[":root --ui-round"], "url(\"http://127.0.0.1/art/ui-round.webp\")");
    EXPECT_EQ(page.canvasW, 1100);
    EXPECT_FALSE(shell->debug);

    // Just short of 1200 ms nothing happens, and at 1200 the splash starts to fade. It is taken
    // off the page 500 ms later, which gives the fade time to play.
    clock.advance(1199);
    EXPECT_FALSE(has(page.classes["splash"], "out"));
    clock.advance(1);
    EXPECT_TRUE(has(page.classes["splash"], "out"));
    EXPECT_TRUE(page.removed.empty());
    clock.advance(500);
    EXPECT_EQ(page.removed, std::vector<std::string>{"splash"});
}

// The map's first picture is drawn from what is ready in a task of its own, the meta layer
// starts in another, and the HUD's markup comes after the first frame, which only hands the
// picture over: none of them lengthens the module's start or another's task.
TEST_F(ShellTest, FirstMapPictureComesInATaskBeforeTheFirstFrameAndTheMapHudAfterIt) {
    storage.values["glintara.save.v1"] = R"({"v":1,"top":30})";
    load(&meta);
    EXPECT_EQ(hud(), "");
    EXPECT_TRUE(meta.hooks.game.empty()) << "not in the start's own task";
    EXPECT_EQ(canvas.count("fillRect"), 0);
    EXPECT_TRUE(clock.pendingFrames.empty()) << "no frame before the picture";
    EXPECT_GT(shell->map.offset, 0) << "scrolled to the top level before the first picture";
    clock.advance(0);
    int drawn = canvas.count("fillRect");
    EXPECT_GT(drawn, 0) << "the sky";
    EXPECT_FALSE(meta.hooks.game.empty());
    EXPECT_EQ(clock.pendingFrames.size(), 1u);
    firstFrame();
    EXPECT_EQ(canvas.count("fillRect"), drawn) << "the first frame draws nothing more";
    EXPECT_EQ(hud(), "") << "not in the task of the frame that shows the picture";
    clock.advance(0);
    EXPECT_TRUE(has(hud(), "Play level 30"));
    EXPECT_TRUE(has(hud(), "nm-bar"));
}

// The first screen fetches what the map shows; the look's backdrop, drawn only in play, comes
// with the first level card (or the first level, started without one), once.
TEST_F(ShellTest, TheBackdropIsFetchedForTheFirstLevelNotForTheMap) {
    const std::string backdrop = "./art/jewel/scene.webp";
    // Counts over the whole test, both openings included. That is why the second fetch at the end
    // makes 2, not 1.
    auto fetched = [&] { return std::count(images.paths.begin(), images.paths.end(), backdrop); };
    open();
    EXPECT_EQ(fetched(), 0);
    click("play");
    EXPECT_EQ(fetched(), 1);
    click("go", "1");
    EXPECT_EQ(fetched(), 1);

    open();
    // Starts the level directly, without the card that fetched the backdrop in the first half.
    shell->start(2, false);
    EXPECT_EQ(fetched(), 2) << "a reload fetches it again, for the level itself";
}

TEST_F(ShellTest, MapHudDueAfterTheFirstFrameStaysAwayFromALevelStartedMeanwhile) {
    load();
    firstFrame();
    // The map HUD's task is already queued at this point. When it runs it has to notice that the
    // screen has changed, or it would replace the level's HUD.
    shell->start(1, false);
    clock.advance(0);
    EXPECT_EQ(page.classes["hud"], "m3-playhud");
}

TEST_F(ShellTest, DebugFlagFromQueryOrStorageShortensTheSplash) {
    struct Case {
        std::string query, stored;
        bool debug;
    } cases[] = {{"?debug", "", true}, {"", "1", true}, {"", "0", false}, {"?x=1", "", false}};
    for (const Case &c : cases) {
        // Page, storage and clock are put back for each case, as the same fixture is opened again
        // and would otherwise carry over the earlier splash and flag.
        page = FakePage{};
        page.queryText = c.query;
        storage.values.clear();
        if (!c.stored.empty()) storage.values["glintara.debug"] = c.stored;
        clock = FakeClock{};
        open();
        EXPECT_EQ(shell->debug, c.debug) << c.query << " " << c.stored;
        // 50 ms are enough to remove the splash in debug mode, while the normal one isn't even
        // fading yet.
        clock.advance(50);
        EXPECT_EQ(page.removed.size(), c.debug ? 1u : 0u) << c.query << " " << c.stored;
    }
}

// The browser's grouping is slow to read the first time: the map never asks for it, the
// first card or HUD with a score asks once, and every later score reuses the answer.
TEST_F(ShellTest, DigitGroupingIsReadOnceWhenTheFirstScoreShows) {
    group = ".";
    open();
    clock.advance(3000);
    EXPECT_EQ(groupAsked, 0) << "start-up and map frames";

    // Looks for the first level whose score goal has at least four digits, because a smaller
    // number has nothing to group. The limit of 200 keeps the search from running on forever.
    int n = 1;
    auto scoreGoal = [](const Level &lv) {
        for (const Goal &g : lv.goals)
            if (g.kind == GoalKind::Score && g.need >= 1000) return true;
        return false;
    };
    while (n < 200 && !scoreGoal(shell->levelFor(n))) ++n;
    ASSERT_LT(n, 200) << "a level with a score goal of 1000 or more";
    shell->showStart(n);
    EXPECT_EQ(groupAsked, 1);
    for (const Goal &g : shell->levelFor(n).goals)
        if (g.kind == GoalKind::Score) { EXPECT_TRUE(has(ui(), groupDigits(g.need, "."))) << ui(); }

    play(n);
    shell->winNow();
    clock.advance(5000);
    EXPECT_EQ(groupAsked, 1) << "HUD rebuilds and the results card reuse it";
}

// The canvas size is the page size times the ratio: 1.5 makes 1000 by 700 into 1500 by 1050. A
// ratio of 3 is cut to 2, and 0 counts as 1.
TEST_F(ShellTest, RatioIsCappedAtTwoAndDefaultsToOne) {
    open();
    struct Case {
        double ratio;
        int w, h;
    } cases[] = {{3, 2000, 1400}, {2, 2000, 1400}, {1.5, 1500, 1050}, {0, 1000, 700}};
    for (const Case &c : cases) {
        shell->resize(1000, 700, c.ratio);
        EXPECT_EQ(page.canvasW, c.w) << c.ratio;
        EXPECT_EQ(page.canvasH, c.h) << c.ratio;
    }
}

// Three things must hold together: an https page, a host that isn't the local machine, and a
// browser that supports workers. Every refused case breaks exactly one of them.
TEST_F(ShellTest, OfflineWorkerOnlyOverHttpsAwayFromLocalHosts) {
    struct Case {
        std::string protocol, host;
        bool workers, registered;
    } cases[] = {
        {"https:", "glintara.example", true, true},   {"http:", "glintara.example", true, false},
        {"https:", "localhost", true, false},         {"https:", "127.0.0.1", true, false},
        {"https:", "glintara.example", false, false},
    };
    for (const Case &c : cases) {
        page = FakePage{};
        page.protocolText = c.protocol;
        page.hostText = c.host;
        page.workers = c.workers;
        clock = FakeClock{};
        open();
        EXPECT_EQ(page.registered.size(), c.registered ? 1u : 0u) << c.protocol << c.host;
    }
}

TEST_F(ShellTest, MetaLayerGetsItsHooksBarAndAutoDaily) {
    open(&meta);
    EXPECT_EQ(meta.hooks.game, "glintara");
    EXPECT_EQ(meta.hooks.version, kVersion);
    ASSERT_EQ(meta.hooks.slots.size(), 2u);
    EXPECT_TRUE(has(hud(), "<div class=\"m3-metabar\"><nav class=\"nm-bar\"></nav></div>"));
    // Each slot takes its own colour of the item: the board the first one, the sparkle the second,
    // which becomes the glow.
    meta.hooks.apply("board", LookItem{"#123456", "#abcdef"});
    meta.hooks.apply("sparkle", LookItem{"#123456", "#abcdef"});
    EXPECT_EQ(shell->colours->board, "#123456");
    EXPECT_EQ(shell->colours->glow, "#abcdef");
    // Without an item a slot goes back to its default: the look's own board colour, and a white
    // glow.
    meta.hooks.apply("board", std::nullopt);
    meta.hooks.apply("sparkle", std::nullopt);
    EXPECT_EQ(shell->colours->board, std::string(shell->config.board));
    EXPECT_EQ(shell->colours->glow, "#ffffff");
    clock.advance(1900);
    EXPECT_EQ(meta.autoDailies, 1);
}

TEST_F(ShellTest, AutoDailyWaitsForTheMap) {
    open(&meta);
    play(1);
    // Longer than the 1900 ms after which the map would have opened the daily offer by itself.
    clock.advance(2000);
    EXPECT_EQ(meta.autoDailies, 0);
}

TEST_F(ShellTest, ChangedWhileBusyPollsEvery150msAndThenJudges) {
    open();
    play(1);
    // Set by hand, so the play stays busy without any animation and the test decides when it comes
    // to rest. The goals are already met, so judging too early would show at once as a win.
    shell->play->turning = true;
    shell->play->cheatWin();
    shell->changed();
    EXPECT_FALSE(shell->ended) << "never judged while busy";
    shell->changed(); // one poll pending at most
    double due = clock.nowMs + 150;
    // Both calls happen at the same clock time, so a second poll would be due at the same moment
    // and raise this count to 2.
    EXPECT_EQ(std::count_if(clock.timers.begin(), clock.timers.end(), [&](auto &t) { return t.due == due; }), 1);
    shell->play->turning = false;
    clock.advance(149);
    EXPECT_FALSE(shell->ended);
    clock.advance(1);
    EXPECT_TRUE(shell->ended) << "the poll ran the handler again";
}

TEST_F(ShellTest, GoalsMetByTheLastMoveWin) {
    open();
    play(1);
    // Out of moves and with the goals met, the level could be judged either way. The win has to
    // come first.
    shell->play->setMoves(0);
    shell->winNow();
    ASSERT_TRUE(shell->ended);
    ASSERT_FALSE(shell->play->view.words.empty());
    EXPECT_EQ(shell->play->view.words.back().text, "Level complete!");
    // Taken before the 700 ms pause, after which the bonus would start to add points if moves were
    // left.
    int score = shell->play->score();
    clock.advance(700);
    settle();
    EXPECT_EQ(shell->play->score(), score) << "no moves, no bonus";
    EXPECT_TRUE(has(ui(), "Level 1 complete!"));
    EXPECT_TRUE(has(page.classes["ui"], "m3-modal"));
}

TEST_F(ShellTest, WinWithMovesLeftRushesThenRecordsAndShowsResults) {
    open(&meta);
    play(1);
    int moves = shell->play->moves();
    ASSERT_GT(moves, 0);
    shell->winNow();
    EXPECT_EQ(shell->play->view.words.back().text, "Jewel rush!");
    int atWin = shell->play->score();
    // Remembered because the bonus goes on changing score and moves, while the HUD must not
    // follow.
    std::string hudAtWin = hud();
    clock.advance(699);
    EXPECT_FALSE(shell->play->turning) << "the bonus waits 700 ms";
    clock.advance(1);
    settle();
    EXPECT_GT(shell->play->score(), atWin);
    EXPECT_EQ(hud(), hudAtWin) << "the HUD keeps the moment of winning";

    EXPECT_EQ(shell->save.top, 2);
    EXPECT_EQ(shell->save.levelStars(1), 3);
    SaveRecord stored = parseSave(storage.values.at("glintara.save.v1"));
    EXPECT_EQ(stored.top, 2);
    EXPECT_EQ(stored.games, 1);
    // The points of a win with three stars.
    EXPECT_EQ(meta.given, std::vector<int>{5});
    EXPECT_TRUE(has(page.classes["ui"], "m3-modal"));
    EXPECT_TRUE(has(ui(), "m3-card results win"));
    EXPECT_TRUE(has(ui(), "Next level"));
    EXPECT_TRUE(has(ui(), "data-a=\"retry\""));
    EXPECT_FALSE(has(ui(), "Reward")) << "level 1 earns no booster";

    // Star sounds at 250, 530 and 810 ms.
    size_t before = sounds();
    clock.advance(249);
    EXPECT_EQ(sounds(), before);
    clock.advance(1);
    EXPECT_GT(sounds(), before);
}

// A still map is redrawn only around its current node; after the board has been on the canvas,
// or the canvas was resized (which blanks it), the next map drawing is whole.
TEST_F(ShellTest, TheMapIsDrawnWholeAfterTheBoardOrAResize) {
    open();
    clock.advance(1300); // the splash lifts
    // Whether every map drawing of the next 100 ms was clipped (each fills the sky).
    auto stillDrawing = [&] {
        canvas.calls.clear();
        clock.advance(100);
        // At least one drawing is required, as comparing the counts alone would be true with
        // nothing drawn at all. Equal counts mean that every filling of the sky had its own clip.
        return canvas.count("fillRect(0,0,") > 0 && canvas.count("clip") == canvas.count("fillRect(0,0,");
    };
    ASSERT_TRUE(stillDrawing());
    play(1);
    click("pause");
    click("map");
    EXPECT_FALSE(stillDrawing()) << "after the board";
    // One whole drawing covers what the board left behind, and after it the map goes back to its
    // small updates.
    EXPECT_TRUE(stillDrawing());
    shell->resize(1100, 800, 2);
    EXPECT_FALSE(stillDrawing()) << "after a resize";
}

TEST_F(ShellTest, EachWinWritesTheSaveOnce) {
    open();
    for (bool daily : {false, true}) {
        play(1, daily);
        int writes = storage.writes;
        winAndFinish();
        // One write covers the result and the game counted at the start. A separate write for
        // either would make it two.
        EXPECT_EQ(storage.writes, writes + 1) << (daily ? "daily" : "numbered level");
        click("map");
    }
    EXPECT_EQ(parseSave(storage.values.at("glintara.save.v1")).games, 2) << "the starts went out with the wins";
}

TEST_F(ShellTest, RewardLineOnlyWhenTheTopLevelRose) {
    SaveRecord s;
    // Level 10 is both the top level and a multiple of 5 and 10, so this win earns both boosters.
    // Level 5, played later, is a multiple of 5 as well, but lies below the top and brings no
    // reward.
    s.top = 10;
    storage.values["glintara.save.v1"] = saveText(s);
    open();
    play(10);
    winAndFinish();
    EXPECT_TRUE(has(ui(), "Reward: +1 🔨 +1 🔀")) << ui();
    EXPECT_EQ(shell->save.top, 11);

    click("map");
    play(5);
    winAndFinish();
    EXPECT_TRUE(has(ui(), "Level 5 complete!"));
    EXPECT_FALSE(has(ui(), "Reward"));
    EXPECT_EQ(shell->save.top, 11);
}

TEST_F(ShellTest, ShareOnlyForThreeStarsOrTheDailyLevel) {
    open(&meta);
    play(1);
    winAndFinish();
    ASSERT_EQ(meta.shared.size(), 1u);
    EXPECT_EQ(meta.shared[0], "3 stars on glintara level 1! Can you do it?");
    EXPECT_TRUE(has(ui(), "data-nm=\"share\""));

    // Goals met at the first threshold, no moves for a bonus: one star, no share.
    click("retry");
    settle();
    // Taken after the retry, which has started a level of its own. A reference to the play from
    // before would no longer be the one being judged.
    LevelPlay &lp = *shell->play;
    for (Goal &g : lp.board.goals) g.have = g.need;
    // The higher of the first star's threshold and the score goal: the lowest score that still
    // wins. With no moves left no bonus can lift it towards three stars.
    lp.board.score =
        std::max(lp.board.lv.stars[0], lp.board.goals[0].kind == GoalKind::Score ? lp.board.goals[0].need : 0);
    lp.setMoves(0);
    ASSERT_LT(lp.stars(), 3);
    // The fields were written directly, past the hooks, so the shell has to be told to judge.
    shell->changed();
    clock.advance(700);
    settle();
    EXPECT_TRUE(has(ui(), "complete!"));
    EXPECT_EQ(meta.shared.size(), 1u);

    click("map");
    click("godaily");
    settle();
    winAndFinish();
    // Still just one more than after the first win, so the weaker result in between added no
    // share.
    ASSERT_EQ(meta.shared.size(), 2u);
    EXPECT_TRUE(meta.shared[1].starts_with("I scored ")) << meta.shared[1];
    EXPECT_TRUE(meta.shared[1].ends_with(" on today's glintara daily level. Same level for you. Can you beat me?"));
    EXPECT_TRUE(has(ui(), "Daily level done!"));
    EXPECT_TRUE(has(ui(), "data-a=\"godaily\""));
    EXPECT_EQ(shell->save.daily.last, today);
    EXPECT_EQ(meta.given.back(), 5);
}

TEST_F(ShellTest, LossShowsOnlyUnfinishedGoals500msLater) {
    open();
    play(1);
    LevelPlay &lp = *shell->play;
    // The score goal met, a second goal of colour 2 still 7 short.
    lp.board.goals[0].have = lp.board.goals[0].need;
    Goal gems;
    gems.kind = GoalKind::Color;
    gems.color = 2;
    gems.need = 12;
    gems.have = 5;
    // 12 needed and 5 collected leave the 7 that the card must show. The finished score goal is
    // there to prove that it is left out.
    lp.board.goals.push_back(gems);
    shell->loseNow();
    EXPECT_TRUE(shell->ended);
    clock.advance(499);
    EXPECT_EQ(ui(), "");
    clock.advance(1);
    EXPECT_TRUE(has(ui(), "results lose"));
    EXPECT_TRUE(has(ui(), "Out of moves"));
    EXPECT_TRUE(has(ui(), "So close! Still to do:"));
    size_t chips = 0;
    // Counts the goal entries by searching on from one place past the last match.
    for (size_t at = ui().find("m3-cardgoal"); at != std::string::npos; at = ui().find("m3-cardgoal", at + 1)) ++chips;
    EXPECT_EQ(chips, 1u);
    EXPECT_TRUE(has(ui(), "<img alt=\"\" src=\"./art/jewel/t2.webp\"><b>7</b>")) << ui();
    EXPECT_TRUE(has(ui(), "data-a=\"retry\">Try again"));
}

TEST_F(ShellTest, MissingScoreReadsWithGroupedPoints) {
    open();
    play(1);
    LevelPlay &lp = *shell->play;
    ASSERT_EQ(lp.goals()[0].kind, GoalKind::Score);
    // The card names what is missing, not the whole goal: 1250 short reads as 1,250 points.
    lp.board.goals[0].have = lp.board.goals[0].need - 1250;
    shell->loseNow();
    clock.advance(500);
    EXPECT_TRUE(has(ui(), "<b>1,250 points</b>")) << ui();
}

TEST_F(ShellTest, LeavingBeforeTheLoseCardDropsIt) {
    open();
    play(1);
    shell->loseNow();
    shell->toMap();
    // Past the 500 ms at which the card is due. Its timer must not bring up anything once the
    // level has been left.
    clock.advance(600);
    EXPECT_EQ(ui(), "");
    EXPECT_EQ(shell->mode, Screen::Map);
}

TEST_F(ShellTest, PauseIsNotOfferedOnceTheLevelEnded) {
    open();
    play(1);
    shell->winNow();
    // The button and the Escape key are separate ways into the pause card, and both must stay shut
    // between the end of the level and its results.
    click("pause");
    EXPECT_EQ(ui(), "");
    shell->key("Escape");
    EXPECT_EQ(ui(), "");
    clock.advance(700);
    settle();
    EXPECT_TRUE(has(ui(), "complete!")) << "the end sequence finished on its own level";
}

TEST_F(ShellTest, EveryStartCountsAGameAndLeavesNothingBehind) {
    open();
    play(1);
    shell->loseNow();
    // The old level's card is still due in 500 ms, and the new level is already running when that
    // moment comes.
    click("retry"); // before the lose card comes
    clock.advance(600);
    EXPECT_EQ(ui(), "") << "the old level's lose card never shows";
    EXPECT_FALSE(shell->ended);
    // The first start counts although its level was given up before any result was shown.
    EXPECT_EQ(shell->save.games, 2);
}

} // namespace
} // namespace glintara
