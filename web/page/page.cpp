// The page until the game's screens exist: level 1 of the jewel look,
// full-window, played with the pointer. With "debug" in the address's query
// it publishes `m3` so browser tests can drive and inspect the level.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adapters/audio.h"
#include "adapters/canvas.h"
#include "adapters/clock.h"
#include "adapters/random.h"
#include "config/game_config.h"
#include "config/level_for.h"
#include "play/level_play.h"
#include "sound/synth.h"

namespace glintara::web {
namespace {

constexpr double kTop = 134, kBottom = 84; // room the HUD will take

struct Page {
    explicit Page(bool debug) : audio(debug) {}

    WebAudio audio; // first: the synth plays through it
    Synth synth{audio};
    GameConfig config = *withLook(gameConfig(), "jewel");
    WebOffscreens offscreens;
    WebImages images;
    WebRandom random;
    WebClock clock;
    WebCanvas canvas{0};
    std::shared_ptr<Look> look = std::make_shared<Look>();
    std::shared_ptr<Image> scene;
    std::unique_ptr<LevelPlay> play;
    double W = 0, H = 0, dpr = 1;
    double last = -1;
    bool ended = false;
    bool timing = false;         // debug: record the script time of frames that animate
    std::vector<double> frameMs;

    void start() {
        synth.wire();
        audio.publishPlayer([this](std::string_view name, double arg) { synth.play(name, arg); });
        look->board = std::string(config.board);
        scene = images.load(artFolder(config) + "scene.webp");
        startLevel();
        clock.frame([this](double now) { step(now); });
    }

    PlayHooks hooks() {
        PlayHooks h;
        h.changed = [this] { changed(); };
        h.sound = [this](std::string_view name, std::optional<double> n) { synth.play(name, n.value_or(0)); };
        h.colors.assign(config.colors.begin(), config.colors.end());
        h.bg = {std::string(config.bg[0]), std::string(config.bg[1])};
        h.art = [this](std::string_view path) {
            std::string p(path);
            if (size_t at = p.find("./art/t"); at != std::string::npos) p.replace(at, 7, artFolder(config) + "t");
            return images.load(p);
        };
        h.look = look;
        h.scene = scene;
        return h;
    }

    void startLevel() {
        ended = false;
        play = std::make_unique<LevelPlay>(levelFor(config, 1), hooks(), offscreens, random);
        play->layout(W, H, dpr, kTop, kBottom);
    }

    // Judges the level once nothing moves; restarts it after the end.
    void changed() {
        if (ended || play->busy()) return;
        if (play->won()) {
            ended = true;
            play->word(play->moves() > 0 ? std::string(config.noun) + " rush!" : "Level complete!", true);
            clock.after(700, [this] { play->bonus([this] { clock.after(1800, [this] { startLevel(); }); }); });
        } else if (play->moves() <= 0) {
            ended = true;
            play->word("Out of moves", true);
            clock.after(2000, [this] { startLevel(); });
        }
    }

    void step(double now) {
        double dt = last < 0 ? 0 : std::min(0.05, (now - last) / 1000);
        last = now;
        bool animating = play->busy();
        double start = emscripten_get_now();
        canvas.setTransform(dpr, 0, 0, dpr, 0, 0);
        play->frame(canvas, dt);
        Recorder::get().flush();
        if (timing && animating) frameMs.push_back(emscripten_get_now() - start);
        clock.frame([this](double t) { step(t); });
    }
};

Page *page = nullptr;

// clang-format off
EM_JS(int, glintara_debug_flag, (), {
    if (location.search.indexOf('debug') >= 0) return 1;
    try { return localStorage.getItem('glintara.debug') === '1' ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(void, glintara_page_init, (int debug), {
    var canvas = document.getElementById('game');
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    R.H[0] = canvas;
    var root = document.documentElement.style, body = document.body.style;
    root.background = '#131824';
    body.margin = '0';
    body.overflow = 'hidden';
    var cs = canvas.style;
    cs.position = 'fixed';
    cs.left = '0';
    cs.top = '0';
    cs.display = 'block';
    cs.touchAction = 'none';
    function size() {
        var W = innerWidth, H = innerHeight, dpr = Math.min(2, devicePixelRatio || 1);
        canvas.width = Math.round(W * dpr);
        canvas.height = Math.round(H * dpr);
        cs.width = W + 'px';
        cs.height = H + 'px';
        _glintara_resize(W, H, dpr);
    }
    addEventListener('resize', size);
    size();
    canvas.addEventListener('pointerdown', function(e) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
        _glintara_pointer(0, e.clientX, e.clientY);
    });
    canvas.addEventListener('pointermove', function(e) { _glintara_pointer(1, e.clientX, e.clientY); });
    canvas.addEventListener('pointerup', function(e) { _glintara_pointer(2, e.clientX, e.clientY); });
    canvas.addEventListener('pointercancel', function(e) { _glintara_pointer(2, e.clientX, e.clientY); });
    if (!debug) return;
    var state = function() { return JSON.parse(UTF8ToString(_glintara_debug_state())); };
    window.m3 = {
        get ses() { return state(); },
        get board() { return state().board; },
        get busy() { return _glintara_debug_busy() != 0; },
        trySwap: function(a, b) { _glintara_debug_try_swap(a[0], a[1], b[0], b[1]); },
        hint: function() { return state().hint; },
        bonus: function() { _glintara_debug_bonus(); },
        setMoves: function(n) { _glintara_debug_set_moves(n); },
        perf: {
            start: function() { _glintara_debug_timing(1); },
            stop: function() { var p = JSON.parse(UTF8ToString(_glintara_debug_frames())); _glintara_debug_timing(0); return p; }
        }
    };
});
// clang-format on

nlohmann::json cellJson(const Cell &c) {
    return {{"c", c.c}, {"sp", static_cast<int>(c.sp)}, {"id", c.id}, {"lock", c.lock}, {"ice", c.ice}, {"hole", c.hole}};
}

nlohmann::json posJson(Pos p) { return nlohmann::json::array({p.r, p.c}); }

} // namespace
} // namespace glintara::web

using glintara::web::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_resize(double w, double h, double dpr) {
    page->W = w, page->H = h, page->dpr = dpr;
    page->play->layout(w, h, dpr, glintara::web::kTop, glintara::web::kBottom);
}

EMSCRIPTEN_KEEPALIVE void glintara_pointer(int kind, double x, double y) {
    if (page->ended) return;
    static const char *const kinds[] = {"down", "move", "up"};
    page->play->pointer(kinds[std::clamp(kind, 0, 2)], x, y);
}

EMSCRIPTEN_KEEPALIVE int glintara_debug_busy() { return page->play->busy() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void glintara_debug_try_swap(int r1, int c1, int r2, int c2) {
    page->play->trySwap({r1, c1}, {r2, c2});
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_bonus() {
    page->play->bonus(nullptr);
}

EMSCRIPTEN_KEEPALIVE void glintara_debug_set_moves(int n) { page->play->setMoves(n); }

EMSCRIPTEN_KEEPALIVE void glintara_debug_timing(int on) {
    page->timing = on != 0;
    page->frameMs.clear();
}

// Script times in ms of the animating frames since timing started.
EMSCRIPTEN_KEEPALIVE const char *glintara_debug_frames() {
    static std::string text;
    text = nlohmann::json(page->frameMs).dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char *glintara_debug_state() {
    using glintara::web::cellJson;
    using glintara::web::posJson;
    glintara::LevelPlay &lp = *page->play;
    const glintara::BoardView &v = lp.view;
    nlohmann::json grid = nlohmann::json::array();
    for (const auto &row : lp.board.g) {
        nlohmann::json cells = nlohmann::json::array();
        for (const glintara::Cell &c : row) cells.push_back(cellJson(c));
        grid.push_back(std::move(cells));
    }
    nlohmann::json goals = nlohmann::json::array();
    for (const glintara::Goal &g : lp.goals())
        goals.push_back({{"kind", glintara::goalKindName(g.kind)}, {"color", g.color}, {"need", g.need}, {"have", g.have}});
    auto hint = lp.board.hint();
    nlohmann::json s = {
        {"moves", lp.moves()}, {"score", lp.score()}, {"won", lp.won()}, {"stars", lp.stars()},
        {"busy", lp.busy()}, {"turning", lp.turning}, {"idle", lp.idle}, {"boostOn", lp.boostOn},
        {"ended", page->ended}, {"goals", goals},
        {"hint", hint ? nlohmann::json::array({posJson((*hint)[0]), posJson((*hint)[1])}) : nlohmann::json()},
        {"sel", v.sel ? posJson(*v.sel) : nlohmann::json()},
        {"view", {{"cs", v.cs}, {"bx", v.bx}, {"by", v.by}, {"W", v.W}, {"H", v.H}, {"dpr", v.dpr},
                  {"sprites", v.sprites.size()}, {"particles", v.parts.size()}, {"beams", v.beams.size()},
                  {"words", v.words.size()}}},
        {"board", {{"moves", lp.board.moves}, {"score", lp.board.score}, {"g", grid}}},
    };
    static std::string text;
    text = s.dump();
    return text.c_str();
}

} // extern "C"

int main() {
    bool debug = glintara::web::glintara_debug_flag() != 0;
    page = new glintara::web::Page(debug);
    page->start();
    glintara::web::glintara_page_init(debug);
    return 0;
}
