#pragma once
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/config/game_config.h"
#include "base/ports/canvas.h"
#include "base/ports/images.h"
#include "game/save/save_record.h"

namespace glintara {

// The level map: the home screen's rising trail of level nodes. The shell owns
// one MapState for the whole page, routes the canvas pointer and wheel to it
// while the map shows, and draws it from the main loop when `mapDue` says so.
// Pixels are page pixels; times are the page clock in ms.

// What a whole drawing showed, apart from the pulse. A still map that would show the same
// again is redrawn only around the current node, all that moves: a phone's browser takes
// tens of ms to take in a whole redrawn canvas, and a still map is redrawn 15 times a second.
struct MapShown {
    double offset = 0, W = 0, H = 0, clearTop = 0, clearBottom = 0;
    int top = 0;
    std::vector<int> stars; // of the drawn levels, lowest first
    size_t propsReady = 0;
    bool fading = false;
    bool fontsLoading = false;
    bool covered = false;
    bool operator==(const MapShown &) const = default;
};

// A press on the map, kept until its release.
struct MapDrag {
    double x = 0, y = 0; // where the press was
    double offset = 0;   // scroll offset at the press
    double atMs = 0;     // time of the press
};

struct MapState {
    double offset = 0; // 0 or more; larger shows higher levels
    double fling = 0;  // pixels per second, added to the offset while it decays
    std::optional<MapDrag> drag;
    double drawnAtMs = 0;    // last drawing, for the redraw throttle
    double drawnOffset = -1; // offset of the last drawing; -1 so the first frame draws
    // When each prop picture was first seen ready: one that arrives after the first
    // drawing fades in over kPropFadeMs, drawn every frame until the last fade ends.
    std::map<std::string, double, std::less<>> propReadyAtMs;
    double fadeUntilMs = 0;
    // The last whole drawing; reset by whoever else draws on the canvas or resizes it.
    std::optional<MapShown> shown;
};
constexpr double kPropFadeMs = 300;

// The band between the HUD's top items (title bar, meta bar) and its bottom buttons, page
// pixels: a level node is shown, and can be tapped, only whole inside it, never under the HUD.
struct MapClear {
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
};

// Canvas size in page pixels and the player's highest unlocked level.
struct MapView {
    double W = 0, H = 0;
    int top = 1;
    MapClear clear{};
};

// A level node as shown: its level, centre and radius, page pixels.
struct MapNode {
    int n = 0;
    double x = 0, y = 0, r = 0;
};

// Whether level e's node, centred at height y, lies whole inside the clear band.
bool nodeInClear(int e, double y, int top, const MapClear &clear);

// The nodes a drawing at `nowMs` shows, lowest first.
std::vector<MapNode> shownNodes(const MapState &map, const MapView &view, double nowMs);

// Prop pictures by name, loaded once at start and shared by every level.
using MapProps = std::map<std::string, std::shared_ptr<Image>, std::less<>>;

// Starts loading every world's props from "./art/map/<name>.webp", each name once.
MapProps loadMapProps(Images &images, const GameConfig &config);

// Scrolling. Every change of the offset is clamped to 0 .. (top + 24) * 92.
void clampScroll(MapState &map, int top);
// Puts level e at 55 % of the screen height, unless the clamp moves it.
void scrollToLevel(MapState &map, const MapView &view, int e);
// The wheel's vertical delta in pixels; toward the user goes down to level 1.
void mapWheel(MapState &map, const MapView &view, double deltaY);

// Pointer. The shell calls `mapPress` only when no dialog is open.
void mapPress(MapState &map, double x, double y, double nowMs);
void mapMove(MapState &map, const MapView &view, double y);

// What a release asks of the shell.
struct MapTap {
    enum Kind { None, Open, Nope };
    Kind kind = None;
    int level = 0; // the node hit, for Open and Nope
};
// Ends the drag: a fling when the pointer moved more than 8 pixels, else a tap.
// Open: show level `level`'s card. Nope: play the sound "nope".
MapTap mapRelease(MapState &map, const MapView &view, double x, double y, double nowMs);

// Everything one drawing reads.
struct MapScene {
    const GameConfig &config; // worlds and the look's seed
    const SaveRecord &save;   // top level and stars
    const MapProps &props;
    double W = 0, H = 0;
    double dpr = 1; // canvas pixels per page pixel
    MapClear clear{};
    bool fontsLoading = false; // text drawn now may show in a stand-in face, so it is drawn again once they are in
    bool covered = false;      // under the splash: nothing drawn shows
};

// The redraw throttle: true while the map moves, while a drag lasts, while a
// picture fades in, and every 66 ms when still (which keeps the current node pulsing).
bool mapDue(const MapState &map, double nowMs);
// Advances the fling by the map's own time step, draws the whole canvas (only the current
// node's surroundings when nothing else has changed since the last whole drawing; under the
// splash nothing after the first drawing) and remembers the time and offset of this drawing.
// It touches the canvas only when it draws: any call, a transform too, makes the browser hand
// the canvas over anew.
void drawMap(Canvas &ctx, MapState &map, const MapScene &scene, double nowMs);

} // namespace glintara
