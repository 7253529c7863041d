#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/game_config.h"
#include "game/play/match_engine.h"
#include "game/map/level_map.h"
#include "game/play/level_play.h"
#include "base/ports/canvas.h"
#include "base/ports/clock.h"
#include "base/ports/images.h"
#include "base/ports/offscreen.h"
#include "base/ports/page.h"
#include "base/ports/pointer.h"
#include "base/ports/random.h"
#include "base/ports/storage.h"
#include "game/save/save_record.h"
#include "game/shell/act.h"
#include "game/shell/coach.h"
#include "game/shell/spoken.h"
#include "base/ports/meta_layer.h"
#include "game/sound/synth.h"
#include "game/view/board_colours.h"

namespace glintara {

// Everything the shell talks to; the page supplies browser adapters, tests fakes.
struct ShellPorts {
    Page &page;
    Clock &clock;
    Storage &storage;
    Images &images;
    Offscreens &offscreens;
    Random &random;
    Canvas &canvas; // the game canvas
    Synth &synth;
    std::function<std::string()> today; // day key of today
    // The player's digit grouping, asked for once, when the first score is shown: the
    // browser's answer is slow to come and the map shows no number that needs it.
    std::function<std::string()> group;
};

// The screen under the dialogs: the level map, or a level being played.
enum class Screen { Map, Play };

// A press of a button that carries `data-a`, with its argument, as the page
// reads them from the button's attributes.
struct Action {
    std::string a{}; // the action's name, see actName
    std::string n{}; // level number
    std::string b{}; // booster id
    std::string k{}; // setting name
    std::string v{}; // look id
};

// The front-end's controller: the map and play screens, their HUDs, the
// dialogs, the main loop and every button of the game.
class AppShell {
public:
    static constexpr double kHudTop = 134, kHudBottom = 84; // room the play HUD takes

    AppShell(const GameConfig &base, const MatchEngine &engine, ShellPorts ports, MetaLayer *meta = nullptr);
    AppShell(const AppShell &) = delete;
    AppShell &operator=(const AppShell &) = delete;

    // Start-up; `W`, `H` and `dpr` are the window's at that moment.
    void start(double W, double H, double dpr);

    // Operations.
    void showStart(int n, bool daily = false);
    void start(int n, bool daily = false);
    void toMap();
    Level levelFor(int n) const;
    void changed();
    void boostUsed(std::string_view id);
    void winNow();
    void loseNow();
    // The HUD of the screen showing, rebuilt as a whole.
    void renderMapHud();
    void renderPlayHud();

    // Input from the page.
    void resize(double W, double H, double dpr);
    void frame(double nowMs);
    void click(const Action &action);
    // A key the page hands over ("Escape", "ArrowLeft", "Enter", " ", "h"); `onBoard` when the board
    // has the focus. True when the game took it.
    bool key(std::string_view name, bool onBoard = false);
    void pointer(Pointer kind, double x, double y, double nowMs);
    void wheel(double deltaY);

    bool dialogOpen() const { return dialog_; }
    bool busy() const { return play && play->busy(); }
    // The level nodes the map shows now, for the debug interface.
    std::vector<MapNode> mapNodes(double nowMs) const { return shownNodes(map, mapView(), nowMs); }
    std::optional<Coach> coach() const { return coach_; }

    GameConfig config;
    const MatchEngine &engine;
    SaveRecord save;
    Screen mode = Screen::Map;
    std::unique_ptr<LevelPlay> play;
    int level = 0; // 0 for the daily level
    bool daily = false;
    bool ended = false;
    bool debug = false;
    double W = 0, H = 0, dpr = 1;
    std::shared_ptr<BoardColours> colours = std::make_shared<BoardColours>();
    std::string art; // the art folder
    MapProps props;
    MapState map;

private:
    ShellPorts p_;
    MetaLayer *meta_;
    bool dialog_ = false;
    int run_ = 0;  // counts levels started and left; stale timers compare it
    int poll_ = 0; // token of the pending poll, 0 when none
    int pollSeq_ = 0;
    double lastFrame_ = -1;
    std::function<void(double)> step_;
    std::optional<std::string> group_;
    bool hudAfterFirstFrame_ = false;
    bool splashUp_ = true; // until it starts to fade
    bool beside_ = false; // the play HUD stands beside the board
    MapClear clear_;      // the map's band free of HUD, measured at each map drawing
    std::vector<std::string> colourWords_;
    std::shared_ptr<Image> backdrop_; // loaded by scene()
    TurnFacts said_;              // what the live region last told
    std::vector<Coach> coachDue_; // lessons this level still owes, in order
    std::optional<Coach> coach_;  // the lesson showing
    int coachMoves_ = 0;          // moves left when it came up
    Pos coachAt_;                 // the cell it points at,
    std::optional<Pos> coachTo_;  // and the swap's other cell

    std::string_view group();
    Level levelOf(int n, bool daily) const;
    MapView mapView() const;
    PlayHooks hooks();
    std::string artPath(std::string_view path) const;
    std::shared_ptr<Image> scene();
    void showDialog(std::string_view classes, std::string_view card);
    void hideDialog();
    void win();
    void lose();
    void results();
    void showSettings();
    void press(std::optional<Act> act, const Action &action = {});
    void boost(std::string_view id);
    void setLook(std::string_view id);
    void startSplash();
    void registerWorker();
    void metaInit();
    void measureMap();
    void boardFocus();
    void describeCursor();
    void say(std::string_view text);
    void tellTurn();
    void nextCoach();
    void showCoach(Coach coach, Pos at, std::optional<Pos> to);
    void hideCoach();
    void coachAfterTurn();
    void leavePlay();
};

} // namespace glintara
