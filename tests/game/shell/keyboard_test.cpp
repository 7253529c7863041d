// The shell and the keyboard: the board takes focus and keys in play, dialogs are modal,
// the live region tells each turn, and short wide windows get the HUD beside the board.
#include "tests/support/shell_fixture.h"

namespace glintara {
namespace {

// Checks the shell by what a keyboard or screen reader user gets: focus, the attributes of the
// board's canvas, the live region's text and the HUD's place. The first argument of key() is the
// key and the second tells whether the board has the focus; the result says whether the shell used
// the key. The two readers give an empty string for anything not yet written, so a test can check
// for silence too.
struct KeyboardTest : ShellTest {
    std::string attr(std::string_view name) const {
        auto found = page.attributes.find("game " + std::string(name));
        return found == page.attributes.end() ? "" : found->second;
    }
    std::string said() const { return page.markup.count("say") ? page.markup.at("say") : ""; }
};

TEST_F(KeyboardTest, BoardTakesFocusInPlayAndLeavesTheTabOrderOnTheMap) {
    open();
    play(1);
    EXPECT_EQ(page.focused, "#game");
    EXPECT_EQ(attr("tabindex"), "0");
    EXPECT_EQ(attr("role"), "application");
    // The cursor counts from 0 and the label from 1, so a cursor at row 0 is read out as row 1.
    Pos cur = shell->play->cursor;
    EXPECT_TRUE(has(attr("aria-label"), "glintara board, row " + std::to_string(cur.r + 1) + ", column " +
                                            std::to_string(cur.c + 1) + ": "));
    shell->toMap();
    EXPECT_EQ(attr("tabindex"), "-1");
    EXPECT_EQ(attr("aria-label"), "glintara board");
}

// Board keys count only with the focus on the board and no dialog; Escape first puts a picked
// gem back, then pauses, then closes the pause card.
TEST_F(KeyboardTest, KeysReachTheBoardOnlyWhenItHasTheFocus) {
    open();
    play(1);
    Pos start = shell->play->cursor;
    EXPECT_FALSE(shell->key("ArrowDown", false)) << "a HUD button keeps its keys";
    EXPECT_FALSE(shell->key("Enter", false));
    EXPECT_FALSE(shell->play->view.sel);
    // Tab is left to the browser even on the board, or the focus could not move on to the HUD.
    EXPECT_FALSE(shell->key("Tab", true));
    EXPECT_TRUE(shell->key("Enter", true));
    EXPECT_EQ(shell->play->view.sel, start);
    EXPECT_TRUE(has(attr("aria-label"), ", picked"));

    EXPECT_TRUE(shell->key("Escape", true));
    EXPECT_FALSE(shell->play->view.sel);
    EXPECT_FALSE(shell->dialogOpen());
    EXPECT_TRUE(shell->key("Escape", true));
    EXPECT_TRUE(has(ui(), "Paused"));
    EXPECT_TRUE(page.modalOpen);
    EXPECT_FALSE(shell->key("ArrowUp", true)) << "the board is behind the dialog";
    // Closing a dialog does not depend on where the focus is, unlike the board keys.
    EXPECT_TRUE(shell->key("Escape", false));
    EXPECT_FALSE(shell->dialogOpen());
    EXPECT_FALSE(page.modalOpen);

    shell->toMap();
    EXPECT_FALSE(shell->key("Enter", true));
    EXPECT_FALSE(shell->key("Escape", false)) << "nothing to close on the map";
}

TEST_F(KeyboardTest, HammerArmedFromItsButtonHandsTheKeysToTheBoard) {
    open();
    play(1);
    // Starting the level has already focused the board, so the record is cleared to show that the
    // hammer button does it again.
    page.focused.clear();
    click("boost", "hammer");
    EXPECT_TRUE(shell->play->hammerArmed);
    EXPECT_EQ(page.focused, "#game");
    EXPECT_TRUE(has(attr("aria-label"), "hammer ready"));
    // Enter strikes at the cursor while the hammer is armed, where it would otherwise pick the
    // gem.
    shell->key("Enter", true);
    EXPECT_FALSE(shell->play->hammerArmed);
    settle();
    EXPECT_EQ(storage.values.count("glintara.save.v1"), 1u) << "the blow spent a hammer and was saved";
}

TEST_F(KeyboardTest, LiveRegionTellsEachTurnAndTheEnd) {
    open();
    play(1);
    EXPECT_EQ(said(), "");
    auto hint = *shell->play->board.hint();
    shell->play->trySwap(hint[0], hint[1]);
    settle();
    clock.advance(200);
    // Read after the turn has settled, so it is the number the spoken text should hold.
    int moves = shell->play->moves();
    EXPECT_TRUE(has(said(), std::to_string(moves) + " moves left.")) << said();
    EXPECT_TRUE(has(said(), "points to go.")) << said();
    winAndFinish();
    // The whole text is compared, so the end message must replace the last turn's report and not
    // follow it.
    EXPECT_EQ(said(), "Level 1 complete! 3 stars.");
    // The won level is over, so a new try is needed before it can be lost.
    click("retry");
    settle();
    shell->loseNow();
    EXPECT_EQ(said(), "Out of moves.");
}

TEST_F(KeyboardTest, ShortWideWindowPutsTheHudBesideTheBoardAndBack) {
    open();
    play(1);
    EXPECT_EQ(page.classes["hud"], "m3-playhud");
    shell->resize(844, 390, 3);
    EXPECT_EQ(page.classes["hud"], "m3-playhud beside");
    // Eight rows of 40 take 320 of the 390 in height, which leaves little for a HUD above or
    // below.
    EXPECT_GE(shell->play->view.cs, 40);
    EXPECT_EQ(page.vars["#hud --col"], "223.0px");
    // Back in a tall window the extra class must go again, not just be added when needed.
    shell->resize(390, 844, 3);
    EXPECT_EQ(page.classes["hud"], "m3-playhud");
}

} // namespace
} // namespace glintara
