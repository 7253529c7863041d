// The page: the AppShell and the meta layer's hub over the browser adapters. The shell's
// events come in through the exported functions below; with the debug flag the page
// publishes `m3` (the shell's inspection object) and `m3perf` (frame timing for the
// benchmarks), and in the meta layer's debug mode `__nm` (the hub's debug record).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "web/adapters/audio.h"
#include "web/adapters/bundle_updater.h"
#include "web/adapters/canvas.h"
#include "web/adapters/clipboard.h"
#include "web/adapters/clock.h"
#include "web/adapters/elements.h"
#include "web/adapters/host_updater.h"
#include "web/adapters/http.h"
#include "web/adapters/opener.h"
#include "web/adapters/overlay_surface.h"
#include "web/adapters/page.h"
#include "web/adapters/page_events.h"
#include "web/adapters/paint_marks.h"
#include "web/adapters/random.h"
#include "web/adapters/secure_random.h"
#include "web/adapters/share_sheet.h"
#include "web/adapters/storage.h"
#include "base/date.h"
#include "game/config/engine_json.h"
#include "game/config/game_config.h"
#include "game/play/match_engine.h"
#include "game/save/save_record.h"
#include "game/shell/app_shell.h"
#include "game/sound/synth.h"
#include "meta/client/hello.h"
#include "meta/hub/meta_hub.h"
#include "meta/client/platform.h"
#include "meta/client/service_base.h"

namespace glintara::web {
namespace {

// Animation frames that replay the frame's drawing once the callback has drawn,
// and time the frames that draw something (with their time stamps, so the shell's
// and the overlay's parts of one frame can be added up).
class FrameClock : public Clock {
public:
    std::function<bool()> drawing; // whether the coming frame draws
    bool timing = false;
    std::vector<double> frameMs, frameAt;

    void frame(std::function<void(double)> callback) override {
        clock_.frame([this, callback = std::move(callback)](double now) {
            bool timed = timing && drawing && drawing();
            double start = emscripten_get_now();
            callback(now);
            Recorder::get().flush();
            if (!timed) return;
            frameMs.push_back(emscripten_get_now() - start);
            frameAt.push_back(now);
        });
    }
    void after(double ms, std::function<void()> callback) override { clock_.after(ms, std::move(callback)); }

private:
    WebClock clock_;
};

// clang-format off
EM_JS(void, glintara_page_report, (char *out, int size), {
    var shell = window.Capacitor;
    var native = !!(shell && typeof shell.isNativePlatform === 'function' && shell.isNativePlatform());
    var host = window.__GLINTARA_HOST__;
    stringToUTF8(JSON.stringify({ bridge: !!host, host: location.hostname, protocol: location.protocol,
                                  port: location.port, native: native,
                                  service: host && typeof host.service === "string" ? host.service : "",
                                  automation: navigator.webdriver === true }), out, size);
});
// clang-format on

// Where the page runs, with what the hello and the service address need besides.
struct PageFacts {
    nimbra::PageReport report;
    std::string hostService; // the desktop host's game service address
    bool automation = false; // navigator.webdriver
};

PageFacts pageFacts() {
    std::string text(2048, '\0');
    glintara_page_report(text.data(), static_cast<int>(text.size()));
    nlohmann::json o = nlohmann::json::parse(text.c_str(), nullptr, false);
    PageFacts f;
    if (!o.is_object()) return f;
    auto flag = [&](const char *k) { return o.contains(k) && o[k].is_boolean() && o[k].get<bool>(); };
    auto word = [&](const char *k) { return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : ""; };
    nimbra::PageReport &r = f.report;
    r.bridge = flag("bridge");
    r.hostName = word("host");
    r.protocol = word("protocol");
    r.port = word("port");
    r.nativeShell = flag("native");
    f.hostService = word("service");
    f.automation = flag("automation");
    return f;
}

nimbra::HubSettings hubSettings(const PageFacts &facts) {
    nimbra::HubSettings s;
    s.site = GLINTARA_SITE_ORIGIN;
    s.shareLink = GLINTARA_SHARE_LINK;
    s.platform = nimbra::detectPlatform(facts.report);
    s.serviceBase = nimbra::serviceBase(s.platform, facts.hostService, GLINTARA_SERVICE_ORIGIN);
    return s;
}

// clang-format off
// The player's digit grouping, "," in English. The first locale formatting loads the
// browser's number data (tens of ms), so it is asked for only once a score is shown.
EM_JS(void, glintara_group, (char *out, int size), {
    var text = ",";
    try { text = (1000).toLocaleString().replace(/[0-9]/g, ""); } catch (e) {}
    stringToUTF8(text, out, size);
});
// clang-format on

std::string digitGrouping() {
    char group[8] = {};
    glintara_group(group, sizeof group);
    return group;
}

struct Game {
    explicit Game(bool inspect) : audio(inspect) {}

    WebAudio audio; // first: the synth plays through it
    Synth synth{audio};
    WebOffscreens offscreens;
    WebImages images;
    WebRandom random;
    WebStorage storage;
    WebPage page;
    FrameClock clock;
    WebCanvas canvas{0};
    // The meta layer: its listeners go in before the shell's, so a key the hub takes never reaches the game.
    WebElements elements;
    WebPageEvents events;
    WebPaintMarks marks;
    WebClipboard clipboard;
    WebShareSheet shareSheet;
    WebOpener opener;
    WebSecureRandom secureRandom;
    WebHttp http;
    WebHostUpdater hostUpdater;
    WebBundleUpdater bundles;
    PageFacts facts = pageFacts();
    nimbra::HubSettings hubSet = hubSettings(facts);
    WebOverlaySurface fxSurface;
    FrameClock fxClock; // the overlay's loop, drawn and timed on its own
    nimbra::OverlayPorts fxPorts{fxSurface, offscreens, random, fxClock};
    nimbra::MetaHub hub{nimbra::HubPorts{page, elements, events, marks, clock, storage, secureRandom, clipboard,
                                         shareSheet, opener, [] { return nimbra::Instant(emscripten_date_now()); },
                                         &fxPorts, &http, &hostUpdater,
                                         WebBundleUpdater::present() ? &bundles : nullptr},
                        hubSet};
    AppShell shell{gameConfig(), matchEngine(),
                   ShellPorts{page, clock, storage, images, offscreens, random, canvas, synth, todayKey, digitGrouping},
                   &hub};
};

Game *game = nullptr;

// clang-format off
EM_JS(int, glintara_debug_flag, (), {
    if (location.search.indexOf('debug') >= 0) return 1;
    try { return localStorage.getItem('glintara.debug') === '1' ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(double, glintara_window, (int part), {
    return [innerWidth, innerHeight, devicePixelRatio || 1][part];
});

// Event wiring: thin adapters from the page's events to the shell.
EM_JS(void, glintara_wire, (), {
    function text(v) {
        v = v || "";
        var n = lengthBytesUTF8(v) + 1, p = stackAlloc(n);
        stringToUTF8(v, p, n);
        return p;
    }
    addEventListener('resize', function() {
        _glintara_resize(innerWidth, innerHeight, devicePixelRatio || 0);
    });
    document.addEventListener('click', function(e) {
        var el = e.target instanceof Element ? e.target.closest('[data-a]') : null;
        if (!el || el.disabled || el.getAttribute('aria-disabled') === 'true') return;
        var d = el.dataset, top = stackSave();
        _glintara_click(text(d.a), text(d.n), text(d.b), text(d.k), text(d.v));
        stackRestore(top);
    });
    addEventListener('keydown', function(e) {
        if (e.key === "Escape") { e.preventDefault(); _glintara_escape(); }
    });
    var canvas = document.getElementById('game');
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    R.H[0] = canvas; // handle 0 of the drawing replay
    canvas.addEventListener('pointerdown', function(e) {
        if (_glintara_pointer(0, e.clientX, e.clientY, performance.now())) {
            try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        }
    });
    canvas.addEventListener('pointermove', function(e) { _glintara_pointer(1, e.clientX, e.clientY, performance.now()); });
    canvas.addEventListener('pointerup', function(e) { _glintara_pointer(2, e.clientX, e.clientY, performance.now()); });
    canvas.addEventListener('pointercancel', function(e) { _glintara_pointer(2, e.clientX, e.clientY, performance.now()); });
    canvas.addEventListener('wheel', function(e) {
        e.preventDefault();
        _glintara_wheel(e.deltaMode === 1 ? e.deltaY * 40 : e.deltaY);
    }, { passive: false });
});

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
        write: function() { _glintara_debug_write(); },
        winNow: function() { _glintara_debug_win_now(); },
        loseNow: function() { _glintara_debug_lose_now(); },
        // The live look record: the board and glow colours the meta layer's looks set.
        get look() { return json(_glintara_debug_look()); }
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
// The hub's debug record as `__nm` (debug mode), its version and the update check's result.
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
} // namespace glintara::web

using glintara::web::game;

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_resize(double w, double h, double dpr) { game->shell.resize(w, h, dpr); }

EMSCRIPTEN_KEEPALIVE void glintara_click(const char *a, const char *n, const char *b, const char *k, const char *v) {
    game->shell.click({a, n, b, k, v});
}

EMSCRIPTEN_KEEPALIVE void glintara_escape() { game->shell.key("Escape"); }

// Answers whether the press was taken, so the page captures the pointer only then.
EMSCRIPTEN_KEEPALIVE int glintara_pointer(int kind, double x, double y, double now) {
    static const glintara::Pointer kinds[] = {glintara::Pointer::Down, glintara::Pointer::Move, glintara::Pointer::Up};
    game->shell.pointer(kinds[std::clamp(kind, 0, 2)], x, y, now);
    return kind == 0 && !game->shell.dialogOpen() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void glintara_wheel(double deltaY) { game->shell.wheel(deltaY); }

// --- m3

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_ses() {
    return glintara::web::keep(game->shell.play ? glintara::web::sesJson(game->shell).dump() : "null");
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_try_swap(int r1, int c1, int r2, int c2) {
    if (game->shell.play) game->shell.play->trySwap({r1, c1}, {r2, c2});
}

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_save() {
    return glintara::web::keep(glintara::saveText(game->shell.save));
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_set_save(const char *text) {
    glintara::SaveRecord &live = game->shell.save;
    glintara::SaveRecord next = glintara::parseSave(text);
    next.storage = live.storage;
    next.key = live.key;
    next.onPoints = live.onPoints;
    live = std::move(next);
    if (game->shell.mode == glintara::Screen::Map) game->shell.renderMapHud();
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_start(int n, int daily) { game->shell.start(n, daily != 0); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_to_map() { game->shell.toMap(); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_show_start(int n, int daily) { game->shell.showStart(n, daily != 0); }

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_level_for(int n) {
    return glintara::web::keep(glintara::levelToJson(game->shell.levelFor(n)).dump());
}

EMSCRIPTEN_KEEPALIVE int glintara_debug_mode() { return game->shell.mode == glintara::Screen::Play ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glintara_debug_busy() { return game->shell.busy() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int glintara_debug_ended() { return game->shell.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void glintara_debug_write() { game->shell.save.write(); }
EMSCRIPTEN_KEEPALIVE const char *glintara_debug_look() {
    const glintara::BoardColours &c = *game->shell.colours;
    return glintara::web::keep(nlohmann::json{{"board", c.board}, {"glow", c.glow}}.dump());
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_win_now() { game->shell.winNow(); }
EMSCRIPTEN_KEEPALIVE void glintara_debug_lose_now() { game->shell.loseNow(); }

// --- __nm

EMSCRIPTEN_KEEPALIVE const char *glintara_nm_record() {
    return glintara::web::keep(game->hub.debugRecord().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

EMSCRIPTEN_KEEPALIVE int glintara_nm_set_now(const char *day) { return game->hub.setNow(day) ? 1 : 0; }

// --- m3perf

EMSCRIPTEN_KEEPALIVE void glintara_debug_timing(int on) {
    for (glintara::web::FrameClock *c : {&game->clock, &game->fxClock}) {
        c->timing = on != 0;
        c->frameMs.clear();
        c->frameAt.clear();
    }
}

// Script times in ms of the drawing frames since timing started: the shell's, and the
// overlay's with the time stamps of both, so one frame's parts can be added up.
EMSCRIPTEN_KEEPALIVE const char *glintara_debug_frames() {
    const auto &c = game->clock, &fx = game->fxClock;
    return glintara::web::keep(
        nlohmann::json{{"ms", c.frameMs}, {"at", c.frameAt}, {"fxMs", fx.frameMs}, {"fxAt", fx.frameAt}}.dump());
}

// Plays the end-of-level bonus of `moves` moves on the running level, whatever its state.
EMSCRIPTEN_KEEPALIVE void glintara_debug_bonus(int moves) {
    if (!game->shell.play) return;
    game->shell.play->setMoves(moves);
    game->shell.play->bonus(nullptr);
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_fling(double speed) { game->shell.map.fling = speed; }

// Median script time in ms of one play-HUD rebuild, over `times` rebuilds.
EMSCRIPTEN_KEEPALIVE double glintara_debug_hud(int times) {
    std::vector<double> ms;
    for (int i = 0; i < std::max(1, times); ++i) {
        double start = emscripten_get_now();
        game->shell.renderPlayHud();
        ms.push_back(emscripten_get_now() - start);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

} // extern "C"

int main() {
    bool debug = glintara::web::glintara_debug_flag() != 0;
    game = new glintara::web::Game(debug);
    glintara::AppShell &shell = game->shell;
    game->clock.drawing = [&shell] {
        return shell.mode == glintara::Screen::Map ? glintara::mapDue(shell.map, emscripten_get_now()) : shell.busy();
    };
    game->fxClock.drawing = [] { return true; }; // its loop runs only while an effect does
    game->synth.wire();
    game->audio.publishPlayer([](std::string_view name, double arg) { game->synth.play(name, arg); });
    glintara::web::glintara_wire();
    shell.start(glintara::web::glintara_window(0), glintara::web::glintara_window(1),
                glintara::web::glintara_window(2));
    if (shell.debug) glintara::web::glintara_publish();
    // The meta layer starts in the shell's next task; the hello and `__nm` read it, so they follow.
    game->clock.after(0, [] {
        const glintara::web::PageFacts &facts = game->facts;
        nimbra::sendHello(game->http, game->storage,
                          {std::string(game->shell.config.game), game->hubSet.platform, game->hubSet.serviceBase,
                           game->hub.debugMode(), facts.automation,
                           nimbra::isServiceHost(facts.report.hostName, GLINTARA_SERVICE_ORIGIN)},
                          nimbra::Instant(emscripten_date_now()));
        glintara::web::glintara_nm_publish(game->hub.debugMode() ? 1 : 0, game->hub.version().c_str());
    });
    return 0;
}
