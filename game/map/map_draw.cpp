#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/level.h"
#include "game/map/level_map.h"
#include "game/map/map_geometry.h"
#include "game/map/map_motion.h"

namespace glintara {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

struct Node {
    int e = 0;
    double x = 0, y = 0;
};

void sky(Canvas &ctx, const World &world, double W, double H) {
    int g = ctx.linearGradient(0, 0, 0, H);
    ctx.colorStop(g, 0, world.sky[0]);
    ctx.colorStop(g, 1, world.sky[1]);
    ctx.fillGradient(g);
    ctx.fillRect(0, 0, W, H);
}

// Notes when each prop picture is first seen ready. Those ready by the first drawing, or while
// the map is covered, show at once; a later one fades in from when it arrived, not from when
// it first scrolls into view.
void notePropsReady(MapState &map, const MapProps &props, bool atOnce, double nowMs) {
    if (map.propReadyAtMs.size() == props.size()) return;
    for (const auto &[name, img] : props) {
        if (map.propReadyAtMs.contains(name) || !img->ready()) continue; // the page is asked only until then
        map.propReadyAtMs.emplace(name, atOnce ? nowMs - kPropFadeMs : nowMs);
        if (!atOnce) map.fadeUntilMs = std::max(map.fadeUntilMs, nowMs + kPropFadeMs);
    }
}

// The scenery under one level: its ground patch, its prop and, where a world
// begins, the world's name.
void scenery(Canvas &ctx, const MapScene &scene, const MapState &map, const Node &n, double nowMs) {
    const World &world = scene.config.worlds[worldIndex(scene.config, n.e)];

    ctx.globalAlpha(0.35);
    ctx.fillStyle(world.ground);
    ctx.beginPath();
    ctx.ellipse(n.x, n.y + 12, 110, 26, 0, 0, kTurn);
    ctx.fill();
    ctx.globalAlpha(1);

    if (!world.props.empty()) {
        std::string_view name = world.props[(7 * n.e) % world.props.size()];
        auto it = scene.props.find(name);
        auto readyAt = map.propReadyAtMs.find(name);
        double shown = readyAt == map.propReadyAtMs.end() ? 0 : std::min(1.0, (nowMs - readyAt->second) / kPropFadeMs);
        if (it != scene.props.end() && shown > 0 && it->second->height() > 0) {
            const Image &img = *it->second;
            double h = 70 + (n.e % 3) * 18;
            double w = h * img.width() / img.height();
            double side = 90 + (n.e % 4) * 18;
            double cx = n.e % 2 ? n.x + side : n.x - side;
            if (shown < 1) ctx.globalAlpha(shown);
            ctx.drawImage(img, cx - w / 2, n.y + 20 - h, w, h);
            if (shown < 1) ctx.globalAlpha(1);
        }
    }

    if (n.e % 20 == 1) {
        ctx.font("700 18px Fredoka, sans-serif");
        ctx.textAlign("center");
        ctx.textBaseline("middle");
        // Outlined like the level numbers: plain white vanishes into the pale skies.
        ctx.lineWidth(4);
        ctx.lineJoin("round");
        ctx.strokeStyle("rgba(0,0,0,.25)");
        ctx.strokeText(world.name, scene.W / 2, n.y + 62);
        ctx.fillStyle("rgba(255,255,255,.85)");
        ctx.fillText(world.name, scene.W / 2, n.y + 62);
    }
}

// A row of dots through the nodes.
void trail(Canvas &ctx, const std::vector<Node> &nodes) {
    static constexpr std::array<double, 2> kDots{2, 16};
    ctx.beginPath();
    ctx.moveTo(nodes.front().x, nodes.front().y);
    for (size_t i = 1; i < nodes.size(); ++i) ctx.lineTo(nodes[i].x, nodes[i].y);
    ctx.strokeStyle("rgba(255,255,255,.55)");
    ctx.lineWidth(10);
    ctx.lineCap("round");
    ctx.lineDash(kDots);
    ctx.stroke();
    ctx.lineDash({});
}

void disc(Canvas &ctx, double x, double y, double r) {
    ctx.beginPath();
    ctx.arc(x, y, r, 0, kTurn);
}

// Ten corners, the first straight up.
void starPath(Canvas &ctx, double x, double y) {
    ctx.beginPath();
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? 3.6 : 8;
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double px = x + r * std::cos(a), py = y + r * std::sin(a);
        if (i == 0) ctx.moveTo(px, py);
        else ctx.lineTo(px, py);
    }
    ctx.closePath();
}

void stars(Canvas &ctx, const Node &n, double R, int lit) {
    ctx.lineWidth(1.5);
    for (int i = 0; i < 3; ++i) {
        starPath(ctx, n.x + (i - 1) * 16, n.y + R + (i == 1 ? 0 : 4));
        ctx.fillStyle(i < lit ? "#ffd23a" : "rgba(0,0,0,.35)");
        ctx.strokeStyle(i < lit ? "#b8780a" : "rgba(255,255,255,.3)");
        ctx.fill();
        ctx.stroke();
    }
}

// A node's body colours, top and bottom.
using Body = std::array<std::string_view, 2>;

void node(Canvas &ctx, const MapScene &scene, const Node &n, double seconds) {
    int top = scene.save.top;
    bool unlocked = n.e <= top, current = n.e == top, hard = isHardLevel(n.e);
    double R = nodeRadius(n.e, top, seconds);

    ctx.fillStyle("rgba(0,0,0,.28)");
    disc(ctx, n.x, n.y + 5, R);
    ctx.fill();

    Body body = current     ? Body{"#ffe27a", "#f39a1e"}
                : !unlocked ? Body{"#8b93a7", "#4b5266"}
                : hard      ? Body{"#ff8ad8", "#c2187a"}
                            : Body{"#7fd3ff", "#2a78d6"};
    int g = ctx.linearGradient(n.x, n.y - R, n.x, n.y + R);
    ctx.colorStop(g, 0, body[0]);
    ctx.colorStop(g, 1, body[1]);
    ctx.fillGradient(g);
    disc(ctx, n.x, n.y, R);
    ctx.fill();

    ctx.strokeStyle("rgba(255,255,255,.85)");
    ctx.lineWidth(3);
    disc(ctx, n.x, n.y, R - 2);
    ctx.stroke();

    std::string number = std::to_string(n.e);
    ctx.lineWidth(4);
    ctx.strokeStyle("rgba(0,0,0,.25)");
    ctx.strokeText(number, n.x, n.y + 1);
    ctx.fillStyle(unlocked ? "#fff" : "rgba(255,255,255,.7)");
    ctx.fillText(number, n.x, n.y + 1);

    if (unlocked && !current) stars(ctx, n, R, scene.save.levelStars(n.e));
}

// What this drawing shows besides the pulse, to be compared with the last whole drawing.
MapShown shownNow(const MapState &map, const MapScene &scene, LevelRange range, double nowMs) {
    MapShown s{.offset = map.offset,
               .W = scene.W,
               .H = scene.H,
               .clearTop = scene.clear.top,
               .clearBottom = scene.clear.bottom,
               .top = scene.save.top,
               .stars = {}, // filled below
               .propsReady = map.propReadyAtMs.size(),
               .fading = nowMs < map.fadeUntilMs,
               .fontsLoading = scene.fontsLoading,
               .covered = scene.covered};
    for (int e = range.first; e <= range.last; ++e) s.stars.push_back(scene.save.levelStars(e));
    return s;
}

// Whether a drawing would show what the last whole one did, but for the pulse. Under the splash
// nothing shows, so what changes there (the HUD's band, fonts, pictures arriving one by one) waits
// for one whole drawing when it lifts: each costs a phone tens of ms.
bool asDrawn(const std::optional<MapShown> &drawn, const MapShown &now) {
    if (!drawn) return false;
    if (drawn->covered && now.covered) return true;
    return *drawn == now;
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// The current node at its largest with its shadow, and room for the smoothed edges; none
// when it is not shown.
std::optional<Box> pulseBox(const std::vector<Node> &nodes, const MapScene &scene) {
    int top = scene.save.top;
    for (const Node &n : nodes) {
        if (n.e != top || !nodeInClear(n.e, n.y, top, scene.clear)) continue;
        double r = nodeReachUp(top, top) + 3;
        return Box{n.x - r, n.y - r, 2 * r, 2 * r + 5};
    }
    return std::nullopt;
}

} // namespace

void drawMap(Canvas &ctx, MapState &map, const MapScene &scene, double nowMs) {
    int top = scene.save.top;
    notePropsReady(map, scene.props, map.drawnOffset < 0 || scene.covered, nowMs);
    applyFling(map, top, mapDt(map, nowMs));
    map.drawnAtMs = nowMs;
    map.drawnOffset = map.offset;
    if (scene.config.worlds.empty()) return;

    LevelRange range = drawnRange(scene.H, map.offset);
    std::vector<Node> nodes;
    nodes.reserve(range.last - range.first + 1);
    for (int e = range.first; e <= range.last; ++e)
        nodes.push_back({e, nodeX(scene.W, e), nodeY(scene.H, map.offset, e)});

    MapShown shown = shownNow(map, scene, range, nowMs);
    bool still = asDrawn(map.shown, shown);
    if (!still) map.shown = std::move(shown);
    // The pulse alone is not drawn under the splash either.
    std::optional<Box> only = still && !scene.covered ? pulseBox(nodes, scene) : std::nullopt;
    if (still && !only) return; // nothing that moves is shown

    ctx.setTransform(scene.dpr, 0, 0, scene.dpr, 0, 0);
    ctx.save();
    if (only) {
        ctx.beginPath();
        ctx.rect(only->x, only->y, only->w, only->h);
        ctx.clip();
    }
    sky(ctx, scene.config.worlds[worldIndex(scene.config, middleLevel(scene.H, map.offset))], scene.W, scene.H);
    for (const Node &n : nodes) scenery(ctx, scene, map, n, nowMs);
    trail(ctx, nodes);
    // Numbers are outlined with a round join so the thick outline has no spikes.
    ctx.lineJoin("round");
    ctx.textAlign("center");
    ctx.textBaseline("middle");
    // The font is set only where it changes: each setting is parsed anew by the browser.
    std::string_view font;
    for (const Node &n : nodes) {
        if (!nodeInClear(n.e, n.y, top, scene.clear)) continue;
        std::string_view wanted = n.e > 99 ? "700 17px Fredoka, sans-serif" : "700 20px Fredoka, sans-serif";
        if (wanted != font) ctx.font(font = wanted);
        node(ctx, scene, n, nowMs / 1000);
    }
    ctx.restore();
}

} // namespace glintara
