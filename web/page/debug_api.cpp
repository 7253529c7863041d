// The debug and benchmark surface: the browser tests and the benchmarks drive and read the
// game through these objects, so their names and shapes stay as they are.
#include "web/page/debug_api.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/config/engine_json.h"
#include "game/save/save_record.h"
#include "web/page/canvas_ops.h"

namespace glintara::web {
namespace {

AppShell *liveShell = nullptr;
FrameClock *shellClock = nullptr;
FrameClock *overlayClock = nullptr;
nimbra::MetaHub *liveHub = nullptr;

// clang-format off
EM_JS(void, glintara_publish, (), {
    function json(p) { return JSON.parse(UTF8ToString(p)); }
    function ses() { return json(_glintara_debug_ses()); }
    window.m3 = {
        get ses() { return ses(); },
        get board() { var s = ses(); return s && s.board; },
        get view() { var s = ses(); return s && s.view; },
        trySwap: function(a, b) { _glintara_debug_try_swap(a[0], a[1], b[0], b[1]); },
        // A copy of the record; assigning one replaces it (then `write` stores it).
        get save() { return json(_glintara_debug_save()); },
        set save(record) {
            var text = JSON.stringify(record), n = lengthBytesUTF8(text) + 1, top = stackSave(), p = stackAlloc(n);
            stringToUTF8(text, p, n);
            _glintara_debug_set_save(p);
            stackRestore(top);
        },
        start: function(n, daily) { _glintara_debug_start(n | 0, daily ? 1 : 0); },
        toMap: function() { _glintara_debug_to_map(); },
        showStart: function(n, daily) { _glintara_debug_show_start(n | 0, daily ? 1 : 0); },
        levelFor: function(n) { return json(_glintara_debug_level_for(n | 0)); },
        get mode() { return _glintara_debug_mode() ? 'play' : 'map'; },
        get busy() { return _glintara_debug_busy() != 0; },
        get ended() { return _glintara_debug_ended() != 0; },
        // The level nodes the map shows now, page pixels: [{n, x, y, r}].
        get mapNodes() { return json(_glintara_debug_map_nodes(performance.now())); },
        // The coach mark showing: "swap", "ice", "lock", "special", or null.
        get coach() { return json(_glintara_debug_coach()); },
        write: function() { _glintara_debug_write(); },
        winNow: function() { _glintara_debug_win_now(); },
        loseNow: function() { _glintara_debug_lose_now(); },
        // The live look record: the board and glow colours the meta layer's looks set.
        get look() { return json(_glintara_debug_look()); },
        // One scene with every drawing op, replayed and drawn at once, onto the canvases
        // #canvas-ops-recorded and #canvas-ops-immediate.
        drawCanvasOps: function() { _glintara_debug_canvas_ops(); }
    };
    window.m3perf = {
        start: function() { _glintara_debug_timing(1); },
        stop: function() { var f = json(_glintara_debug_frames()); _glintara_debug_timing(0); return f.ms; },
        // The shell's and the overlay's frame times with their time stamps.
        stopAll: function() { var f = json(_glintara_debug_frames()); _glintara_debug_timing(0); return f; },
        bonus: function(moves) { _glintara_debug_bonus(moves | 0); },
        fling: function(speed) { _glintara_debug_fling(speed); },
        hud: function(times) { return _glintara_debug_hud(times | 0); }
    };
});

EM_JS(void, glintara_nm_publish, (int debug, const char *version), {
    function record() { return JSON.parse(UTF8ToString(_glintara_nm_record())); }
    window.__nmVersion = UTF8ToString(version);
    Object.defineProperty(window, '__nmUpdate', { configurable: true, get: function() { return record().updateStatus; } });
    if (!debug) return;
    var nm = {
        setNow: function(day) {
            var text = String(day), n = lengthBytesUTF8(text) + 1, top = stackSave(), p = stackAlloc(n);
            stringToUTF8(text, p, n);
            var ok = _glintara_nm_set_now(p) != 0;
            stackRestore(top);
            return ok;
        }
    };
    function field(k) { return { enumerable: true, get: function() { return record()[k]; } }; }
    var fields = ['store', 'season', 'track', 'items', 'file', 'platform', 'updateStatus', 'dayKey'];
    for (var i = 0; i < fields.length; i++) Object.defineProperty(nm, fields[i], field(fields[i]));
    window.__nm = nm;
});
// clang-format on

const char *keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

nlohmann::json posJson(Pos p) { return nlohmann::json::array({p.r, p.c}); }

// The running level as plain data: its board, view, goals and flags. The board
// is in glintara-engine's form, with its cells also under the page's old key "g".
nlohmann::json sesJson(AppShell &shell) {
    LevelPlay &lp = *shell.play;
    const BoardView &v = lp.view;
    nlohmann::json board = boardToJson(lp.board);
    board["g"] = board["grid"];
    auto hint = lp.board.hint();
    return {
        {"level", shell.level},
        {"daily", shell.daily},
        {"moves", lp.moves()},
        {"score", lp.score()},
        {"won", lp.won()},
        {"stars", lp.stars()},
        {"busy", lp.busy()},
        {"turning", lp.turning},
        {"idle", lp.idle},
        {"boostOn", lp.hammerArmed ? "hammer" : ""},
        {"ended", shell.ended},
        {"goals", goalsToJson(lp.goals())},
        {"hint", hint ? nlohmann::json::array({posJson((*hint)[0]), posJson((*hint)[1])}) : nlohmann::json()},
        {"sel", v.sel ? posJson(*v.sel) : nlohmann::json()},
        {"cursor", posJson(lp.cursor)},
        {"view",
         {{"cs", v.cs},
          {"bx", v.bx},
          {"by", v.by},
          {"W", v.W},
          {"H", v.H},
          {"dpr", v.dpr},
          {"sprites", v.sprites.size()},
          {"particles", v.parts.size()},
          {"beams", v.beams.size()},
          {"words", v.words.size()}}},
        {"board", board},
    };
}

} // namespace

void publishShellDebug(AppShell &shell, FrameClock &clock, FrameClock &fxClock) {
    liveShell = &shell;
    shellClock = &clock;
    overlayClock = &fxClock;
    glintara_publish();
}

void publishHubDebug(nimbra::MetaHub &hub) {
    liveHub = &hub;
    glintara_nm_publish(hub.debugMode() ? 1 : 0, hub.version().c_str());
}

} // namespace glintara::web

using glintara::web::liveHub;
using glintara::web::liveShell;

extern "C" {

// --- m3

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_ses() {
    return glintara::web::keep(liveShell->play ? glintara::web::sesJson(*liveShell).dump() : "null");
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_try_swap(int r1, int c1, int r2, int c2) {
    if (liveShell->play) liveShell->play->trySwap({r1, c1}, {r2, c2});
}

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_save() {
    return glintara::web::keep(glintara::saveText(liveShell->save));
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_set_save(const char *text) {
    glintara::SaveRecord &live = liveShell->save;
    glintara::SaveRecord next = glintara::parseSave(text);
    next.storage = live.storage;
    next.key = live.key;
    next.onPoints = live.onPoints;
    live = std::move(next);
    if (liveShell->mode == glintara::Screen::Map) liveShell->renderMapHud();
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_start(int n, int daily) { liveShell->start(n, daily != 0); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_to_map() { liveShell->toMap(); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_show_start(int n, int daily) { liveShell->showStart(n, daily != 0); }

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_level_for(int n) {
    return glintara::web::keep(glintara::levelToJson(liveShell->levelFor(n)).dump());
}

EMSCRIPTEN_KEEPALIVE int glintara_debug_mode() { return liveShell->mode == glintara::Screen::Play ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glintara_debug_busy() { return liveShell->busy() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glintara_debug_ended() { return liveShell->ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void glintara_debug_write() { liveShell->save.write(); }
EMSCRIPTEN_KEEPALIVE const char *glintara_debug_look() {
    const glintara::BoardColours &c = *liveShell->colours;
    return glintara::web::keep(nlohmann::json{{"board", c.board}, {"glow", c.glow}}.dump());
}

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_map_nodes(double nowMs) {
    nlohmann::json nodes = nlohmann::json::array();
    if (liveShell->mode == glintara::Screen::Map)
        for (const glintara::MapNode &n : liveShell->mapNodes(nowMs))
            nodes.push_back({{"n", n.n}, {"x", n.x}, {"y", n.y}, {"r", n.r}});
    return glintara::web::keep(nodes.dump());
}

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_coach() {
    auto coach = liveShell->coach();
    return glintara::web::keep(coach ? nlohmann::json(glintara::coachName(*coach)).dump() : "null");
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_win_now() { liveShell->winNow(); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_lose_now() { liveShell->loseNow(); }

EMSCRIPTEN_KEEPALIVE void glintara_debug_canvas_ops() { glintara::web::drawCanvasOps(); }

// --- __nm

EMSCRIPTEN_KEEPALIVE const char *glintara_nm_record() {
    return glintara::web::keep(liveHub->debugRecord().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

EMSCRIPTEN_KEEPALIVE int glintara_nm_set_now(const char *day) { return liveHub->setNow(day) ? 1 : 0; }

// --- m3perf

EMSCRIPTEN_KEEPALIVE void glintara_debug_timing(int on) {
    for (glintara::web::FrameClock *c : {glintara::web::shellClock, glintara::web::overlayClock}) {
        c->timing = on != 0;
        c->frameMs.clear();
        c->frameAt.clear();
    }
}

// Script times in ms of the drawing frames since timing started: the shell's, and the
// overlay's with the time stamps of both, so one frame's parts can be added up.
EMSCRIPTEN_KEEPALIVE const char *glintara_debug_frames() {
    const auto &c = *glintara::web::shellClock, &fx = *glintara::web::overlayClock;
    return glintara::web::keep(
        nlohmann::json{{"ms", c.frameMs}, {"at", c.frameAt}, {"fxMs", fx.frameMs}, {"fxAt", fx.frameAt}}.dump());
}

// Plays the end-of-level bonus of `moves` moves on the running level, whatever its state.
EMSCRIPTEN_KEEPALIVE void glintara_debug_bonus(int moves) {
    if (!liveShell->play) return;
    liveShell->play->setMoves(moves);
    liveShell->play->bonus(nullptr);
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_fling(double speed) { liveShell->map.fling = speed; }

// Median script time in ms of one play-HUD rebuild, over `times` rebuilds.
EMSCRIPTEN_KEEPALIVE double glintara_debug_hud(int times) {
    std::vector<double> ms;
    for (int i = 0; i < std::max(1, times); ++i) {
        double start = emscripten_get_now();
        liveShell->renderPlayHud();
        ms.push_back(emscripten_get_now() - start);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

} // extern "C"
