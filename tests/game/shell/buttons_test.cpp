// The buttons of the game: dialogs, boosters, settings, looks and canvas input.
#include "tests/support/shell_fixture.h"

#include <cmath>

#include "game/save/save_record.h"
#include "generated/version.h"

namespace glintara {
namespace {

// Presses buttons by action name and sends pointer events to the canvas, then compares the shell's
// state with the markup the fake page received and the text left in fake storage. Each test calls
// open() before it uses the shell, and a test that needs a particular save puts its text into
// storage first. Clicks then lead to cards, to a level in play or back to the map, and the checks
// follow what each step leaves in the dialog layer, the HUD and the save. Sounds are counted where
// a press may change nothing that can be seen.
TEST_F(ShellTest, LevelCardsOfNumberedTenthAndDailyLevels) {
    open();
    click("play");
    EXPECT_TRUE(shell->dialogOpen());
    EXPECT_TRUE(has(ui(), "Level 1</h2>"));
    EXPECT_TRUE(has(ui(), "data-a=\"go\" data-n=\"1\""));
    EXPECT_TRUE(has(ui(), "m3-bigstars"));
    EXPECT_EQ(page.focused, "#ui .m3-card button");

    // The level 1 card is still open here, so this also shows that a new card replaces the old one
    // without a close in between.
    shell->showStart(10);
    EXPECT_TRUE(has(ui(), "Level 10 <span class=\"m3-tag\">Hard</span>"));

    click("daily");
    EXPECT_TRUE(has(ui(), "Daily level"));
    EXPECT_TRUE(has(ui(), " moves · same for everyone today"));
    EXPECT_FALSE(has(ui(), "m3-bigstars"));
    EXPECT_TRUE(has(ui(), "data-a=\"godaily\""));
}

TEST_F(ShellTest, DailyButtonShowsStreakAndIsDoneForToday) {
    // The save has to be in storage before open(), because the map HUD built there already shows
    // the streak.
    SaveRecord s;
    s.daily.last = today;
    s.daily.streak = 4;
    storage.values["glintara.save.v1"] = saveText(s);
    open();
    EXPECT_TRUE(has(hud(), "class=\"m3-btn blue done\" data-a=\"daily\">Daily · 4🔥"));
    // With a different date the stored last day no longer equals today, so the button loses its
    // done class while the streak of 4 stays. The HUD is a string built earlier, so toMap() is
    // needed to build it again.
    today = "2026-12-16";
    shell->toMap();
    EXPECT_TRUE(has(hud(), "class=\"m3-btn blue\" data-a=\"daily\">Daily · 4🔥"));
}

TEST_F(ShellTest, CloseKeepsPlayingInPlayAndGoesToTheTopLevelOnTheMap) {
    open();
    play(1);
    click("pause");
    EXPECT_TRUE(has(ui(), "Paused"));
    click("close");
    EXPECT_FALSE(shell->dialogOpen());
    EXPECT_EQ(page.classes["ui"], "hidden");
    EXPECT_EQ(shell->mode, Screen::Play);
    ASSERT_TRUE(shell->play);

    click("map");
    EXPECT_EQ(shell->mode, Screen::Map);
    EXPECT_FALSE(shell->play);
    // The offset right after arriving on the map is the resting place that closing a card has to
    // restore.
    double home = shell->map.offset;
    for (const char *card : {"settings", "how", "looks"}) {
        // Moves the map away first. Without this shift the offset would equal home whether or not
        // close did anything.
        shell->map.offset = home + 500;
        click(card);
        ASSERT_TRUE(shell->dialogOpen()) << card;
        click("close");
        EXPECT_FALSE(shell->dialogOpen()) << card;
        EXPECT_EQ(shell->map.offset, home) << card;
    }
}

TEST_F(ShellTest, NextGoesThroughTheMapToTheNewTopLevelsCard) {
    open();
    play(1);
    // The win raises the top level from 1 to 2, which is why both the map's play button and the
    // card opened by next name level 2.
    winAndFinish();
    click("next");
    EXPECT_EQ(shell->mode, Screen::Map);
    EXPECT_FALSE(shell->play);
    EXPECT_TRUE(has(hud(), "Play level 2"));
    EXPECT_TRUE(has(ui(), "Level 2</h2>"));
}

TEST_F(ShellTest, EscapePausesAndClosesDialogs) {
    open();
    play(1);
    shell->key("Escape");
    EXPECT_TRUE(has(ui(), "Paused"));
    // The same key now closes the card instead of pausing again, and the level goes on in play.
    shell->key("Escape");
    EXPECT_FALSE(shell->dialogOpen());
    EXPECT_EQ(shell->mode, Screen::Play);
}

TEST_F(ShellTest, HammerArmsAndDisarmsWithoutSpending) {
    open();
    play(1);
    int stock = shell->save.boost["hammer"];
    // An empty stock disables the button, so the arming checks below need at least one hammer.
    ASSERT_GT(stock, 0);
    click("boost", "hammer");
    EXPECT_TRUE(shell->play->hammerArmed);
    EXPECT_TRUE(has(hud(), "class=\"m3-round m3-boost on\" data-a=\"boost\" data-b=\"hammer\""));
    // The same button takes the arming back. Arming alone must leave the stock as it was.
    click("boost", "hammer");
    EXPECT_FALSE(shell->play->hammerArmed);
    EXPECT_FALSE(has(hud(), "m3-boost on"));
    EXPECT_EQ(shell->save.boost["hammer"], stock);
}

TEST_F(ShellTest, ShuffleSpendsOneAndWritesTheSave) {
    open();
    play(1);
    int stock = shell->save.boost["shuffle"];
    ASSERT_GT(stock, 0);
    click("boost", "shuffle");
    EXPECT_EQ(shell->save.boost["shuffle"], stock - 1);
    // Reads the stored text back as well, because a change held only in shell->save would be lost
    // at the next reload.
    EXPECT_EQ(parseSave(storage.values.at("glintara.save.v1")).boost["shuffle"], stock - 1);
    EXPECT_TRUE(has(hud(), "<span class=\"m3-badge\">" + std::to_string(stock - 1) + "</span>"));
}

TEST_F(ShellTest, BoosterWhileBusyOnlySoundsAndRefreshes) {
    open();
    play(1);
    // Measures how many sounds a plain button press makes, as the yardstick for the press during a
    // turn.
    size_t before = sounds();
    click("ui"); // an unknown action still sounds like a button
    size_t button = sounds() - before;
    ASSERT_GT(button, 0u);

    // Puts the board in the middle of a turn by hand, so the booster cannot act.
    shell->play->turning = true;
    int stock = shell->save.boost["shuffle"];
    // Drops the old HUD text, so finding boosters in it later proves that it was written anew.
    page.markup.erase("hud");
    before = sounds();
    click("boost", "shuffle");
    // Exactly the yardstick count: the refused booster adds no sound of its own to that of the
    // button.
    EXPECT_EQ(sounds() - before, button);
    EXPECT_EQ(shell->save.boost["shuffle"], stock);
    EXPECT_TRUE(has(hud(), "m3-boosters")) << "the HUD was rebuilt";
}

TEST_F(ShellTest, EmptyStockDisablesTheBooster) {
    SaveRecord s;
    s.boost["hammer"] = 0;
    // One left is the smallest stock that keeps a button enabled, next to the hammer's zero.
    s.boost["shuffle"] = 1;
    storage.values["glintara.save.v1"] = saveText(s);
    open();
    play(1);
    EXPECT_TRUE(has(hud(), "data-b=\"hammer\" aria-label=\"hammer, 0 left\" disabled"));
    EXPECT_FALSE(has(hud(), "data-b=\"shuffle\" aria-label=\"shuffle, 1 left\" disabled"));
    click("boost", "hammer");
    EXPECT_FALSE(shell->play->hammerArmed);
}

TEST_F(ShellTest, SettingsTogglesAreWrittenAndApplied) {
    open();
    click("settings");
    EXPECT_TRUE(has(ui(), "glintara v" + std::string(kVersion) + " · progress saved on this device"));
    EXPECT_TRUE(has(ui(), "class=\"m3-toggle on\" data-a=\"toggle\" data-k=\"sound\""));
    click("toggle", "sound");
    EXPECT_FALSE(shell->save.settings.sound);
    EXPECT_FALSE(synth.sound);
    EXPECT_TRUE(has(ui(), "class=\"m3-toggle\" data-a=\"toggle\" data-k=\"sound\""));
    click("toggle", "music");
    // A toggle redraws the card, so the focus has to be put on the new copy of the switch, found
    // by its data-k value.
    EXPECT_EQ(page.focused, "#ui [data-k=music]");
    EXPECT_FALSE(synth.music);
    EXPECT_EQ(synth.musicTimer, 0);
    // Both switches are read back from one stored record, so the second write must have kept the
    // first change.
    SaveRecord stored = parseSave(storage.values.at("glintara.save.v1"));
    EXPECT_FALSE(stored.settings.sound);
    EXPECT_FALSE(stored.settings.music);

    // A reload starts with the saved settings.
    open();
    // The storage is the same one, so the synth takes both values from the save without another
    // click.
    EXPECT_FALSE(synth.sound);
    EXPECT_FALSE(synth.music);
}

TEST_F(ShellTest, ChoosingALookStoresItAndReloadsEvenWhenStorageFails) {
    open();
    click("looks");
    EXPECT_TRUE(has(ui(), "class=\"m3-look on\" data-a=\"setlook\" data-v=\"jewel\""));
    EXPECT_TRUE(has(ui(), "src=\"./art/zoo/t0.webp\""));
    EXPECT_TRUE(has(ui(), "Easy · for kids"));
    click("setlook", "zoo");
    EXPECT_EQ(storage.values["glintara.variant"], "zoo");
    EXPECT_EQ(page.reloads, 1);
    // From here writes to storage fail, yet choosing a look must still reload the page.
    storage.failWrite = true;
    click("setlook", "reef");
    EXPECT_EQ(page.reloads, 2);

    // The reloaded page: the zoo look with its own save and pictures.
    open();
    // The look is zoo and not reef, since the failed write left the earlier choice in storage.
    EXPECT_EQ(shell->config.lookId, "zoo");
    // Each look has a save key of its own. The tests that choose no look use the key without a
    // look name in it.
    EXPECT_EQ(shell->save.key, "glintara.zoo.save.v1");
    EXPECT_EQ(shell->art, "./art/zoo/");
    play(1);
    EXPECT_NE(std::find(images.paths.begin(), images.paths.end(), "./art/zoo/t0.webp"), images.paths.end());
    // The effects picture comes from the shared art folder, while the gem pictures come from the
    // folder of the look.
    EXPECT_NE(std::find(images.paths.begin(), images.paths.end(), "./art/fx0.webp"), images.paths.end());
}

TEST_F(ShellTest, CanvasPressesDoNothingUnderADialog) {
    open();
    click("play");
    shell->pointer(Pointer::Down, 500, 400, 0);
    EXPECT_FALSE(shell->map.drag);
    click("close");
    // The same press as before, now without a dialog. It starts a drag, so it was the dialog that
    // held the first one back.
    shell->pointer(Pointer::Down, 500, 400, 0);
    EXPECT_TRUE(shell->map.drag);
    // Ends the drag, so that it does not last into the level started next.
    shell->pointer(Pointer::Up, 500, 400, 10);

    play(1);
    click("pause");
    // A hint is a swap that matches. If the drag below costs no move, the dialog stopped it and
    // not the rules of the board.
    auto hint = shell->play->board.hint();
    ASSERT_TRUE(hint);
    double cs = shell->play->view.cs, bx = shell->play->view.bx, by = shell->play->view.by;
    // Column gives x and row gives y, and the half cell leads to the middle. With bx 10 and cs 40,
    // column 2 has its centre at 10 + 2.5 * 40 = 110.
    auto centre = [&](Pos p) { return std::pair{bx + (p.c + 0.5) * cs, by + (p.r + 0.5) * cs}; };
    auto [x0, y0] = centre((*hint)[0]);
    auto [x1, y1] = centre((*hint)[1]);
    int moves = shell->play->moves();
    shell->pointer(Pointer::Down, x0, y0, 0);
    shell->pointer(Pointer::Move, x1, y1, 10);
    shell->pointer(Pointer::Up, x1, y1, 20);
    settle();
    EXPECT_EQ(shell->play->moves(), moves);

    // The board has not changed under the card, so the same points still make a matching swap,
    // which now costs one move.
    click("close");
    shell->pointer(Pointer::Down, x0, y0, 0);
    shell->pointer(Pointer::Move, x1, y1, 10);
    shell->pointer(Pointer::Up, x1, y1, 20);
    settle();
    EXPECT_EQ(shell->play->moves(), moves - 1);
}

TEST_F(ShellTest, TappingMapNodesOpensCardsOrSaysNope) {
    open();
    // Level 1's node: geometry of the map, at the current offset.
    double x = 1100 / 2.0 + std::sin(0.9) * std::min(0.28 * 1100, 150.0);
    // The page is 1100 by 800, so level 1's node lies near x 667 and at y 640 plus the offset.
    // These numbers repeat the map's layout and have to change with it.
    double y = 800 - 160 + shell->map.offset;
    shell->pointer(Pointer::Down, x, y, 0);
    // The release is 3 to the side of the press, and so small a slip still counts as a tap.
    shell->pointer(Pointer::Up, x + 3, y, 50);
    EXPECT_TRUE(has(ui(), "Level 1</h2>"));
    click("close");

    // Level 2 doubles the angle to 1.8 and lies 92 higher, at about x 696 and y 548 plus the
    // offset. It is not open in a fresh save, so the tap gives a sound and no card.
    double x2 = 1100 / 2.0 + std::sin(1.8) * std::min(0.28 * 1100, 150.0);
    double y2 = 800 - 160 - 92 + shell->map.offset;
    size_t before = sounds();
    shell->pointer(Pointer::Down, x2, y2, 0);
    shell->pointer(Pointer::Up, x2, y2, 50);
    EXPECT_FALSE(shell->dialogOpen());
    EXPECT_GT(sounds(), before) << "nope";
}

} // namespace
} // namespace glintara
