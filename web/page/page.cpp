// The page: the AppShell and the meta layer's hub over the browser adapters. The shell's
// events come in through the exported functions below; the debug surface is debug_api's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "web/adapters/audio.h"
#include "web/adapters/bundle_updater.h"
#include "web/adapters/canvas.h"
#include "web/adapters/clipboard.h"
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
#include "web/page/debug_api.h"
#include "web/page/frame_clock.h"
#include "base/date.h"
#include "game/config/game_config.h"
#include "game/play/match_engine.h"
#include "game/shell/app_shell.h"
#include "game/sound/synth.h"
#include "meta/client/hello.h"
#include "meta/hub/meta_hub.h"
#include "meta/client/platform.h"
#include "meta/client/service_base.h"

namespace glintara::web {
namespace {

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
    var canvas = document.getElementById('game');
    addEventListener('keydown', function(e) {
        if (e.key === 'Tab') return trapTab(e);
        if (e.altKey || e.ctrlKey || e.metaKey) return;
        var top = stackSave(), taken = _glintara_key(text(e.key), document.activeElement === canvas ? 1 : 0);
        stackRestore(top);
        if (taken) e.preventDefault();
    });
    // Tab and Shift+Tab go round the open dialog's controls, unless a meta panel over it keeps them.
    function trapTab(e) {
        var ui = document.getElementById('ui');
        if (!ui.classList.contains('m3-modal') || document.querySelector('[data-nm-trap].nm-open')) return;
        var list = Array.prototype.filter.call(ui.querySelectorAll('button:not([disabled]), [href], input, [tabindex]'),
            function(el) { return el.tabIndex >= 0 && el.getClientRects().length > 0; });
        var at = list.indexOf(document.activeElement), end = list.length - 1;
        if (at < 0 || (e.shiftKey && at === 0) || (!e.shiftKey && at === end)) {
            e.preventDefault();
            if (list.length) list[e.shiftKey ? end : 0].focus();
        }
    }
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
// clang-format on

} // namespace
} // namespace glintara::web

using glintara::web::game;

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_resize(double w, double h, double dpr) { game->shell.resize(w, h, dpr); }

EMSCRIPTEN_KEEPALIVE void glintara_click(const char *a, const char *n, const char *b, const char *k, const char *v) {
    game->shell.click({a, n, b, k, v});
}

// Answers whether the game took the key, so the page keeps it from the browser only then.
EMSCRIPTEN_KEEPALIVE int glintara_key(const char *name, int onBoard) {
    return game->shell.key(name, onBoard != 0) ? 1 : 0;
}

// Answers whether the press was taken, so the page captures the pointer only then.
EMSCRIPTEN_KEEPALIVE int glintara_pointer(int kind, double x, double y, double now) {
    static const glintara::Pointer kinds[] = {glintara::Pointer::Down, glintara::Pointer::Move, glintara::Pointer::Up};
    game->shell.pointer(kinds[std::clamp(kind, 0, 2)], x, y, now);
    return kind == 0 && !game->shell.dialogOpen() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void glintara_wheel(double deltaY) { game->shell.wheel(deltaY); }

} // extern "C"

namespace {

// The shell starts in the task after the game is made: making it (the config parsed, the save
// read, the ports built) and starting it (the map's pictures asked for, the first picture and the
// meta layer's timers posted) would make one long task of the module's start on a phone.
void startShell() {
    glintara::AppShell &shell = game->shell;
    glintara::web::glintara_wire();
    shell.start(glintara::web::glintara_window(0), glintara::web::glintara_window(1),
                glintara::web::glintara_window(2));
    if (shell.debug) glintara::web::publishShellDebug(shell, game->clock, game->fxClock);
    // The meta layer starts in the shell's next task; the hello and `__nm` read it, so they follow.
    game->clock.after(0, [] {
        const glintara::web::PageFacts &facts = game->facts;
        nimbra::sendHello(game->http, game->storage,
                          {std::string(game->shell.config.game), game->hubSet.platform, game->hubSet.serviceBase,
                           game->hub.debugMode(), facts.automation,
                           nimbra::isServiceHost(facts.report.hostName, GLINTARA_SERVICE_ORIGIN)},
                          nimbra::Instant(emscripten_date_now()));
        glintara::web::publishHubDebug(game->hub);
    });
}

} // namespace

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
    game->clock.after(0, startShell);
    return 0;
}
