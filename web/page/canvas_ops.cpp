/*
 * Paints the same scene onto two fresh canvases, once through recorded commands and once directly,
 * so the results can be compared. drawScene knows only the Canvas and Offscreens interfaces, which
 * lets both routes share it. The canvases are registered under their handles before any drawing,
 * and the recorded route needs a flush to reach the page.
 */
#include "web/page/canvas_ops.h"

#include <emscripten.h>

#include <memory>

#include "web/adapters/canvas.h"
#include "web/page/immediate_canvas.h"

namespace glintara::web {
namespace {

constexpr int kWidth = 240, kHeight = 150;
constexpr double kTurn = 6.283185307179586;

// clang-format off
EM_JS(void, glintara_ops_canvases, (int recorded, int immediate, int width, int height), {
    var ids = ['canvas-ops-recorded', 'canvas-ops-immediate'], handles = [recorded, immediate];
    for (var i = 0; i < 2; i++) {
        // Removing the earlier canvas keeps the ids unique when the scene is drawn again.
        var old = document.getElementById(ids[i]);
        if (old) old.remove();
        var c = document.createElement('canvas');
        c.id = ids[i];
        c.width = width;
        c.height = height;
        document.body.appendChild(c);
        Module.glintaraCanvas.H[handles[i]] = c;
    }
});
// clang-format on

// Every op of the Canvas port, each where another op in its place would change the picture.
void drawScene(Canvas &c, Offscreens &offscreens) {
    std::unique_ptr<Offscreen> tile = offscreens.make(32, 32);
    Canvas &t = tile->context();
    t.fillStyle("#2c8");
    t.fillRect(0, 0, 32, 32);
    // Leaves a transparent 16 by 16 hole inside an 8 pixel border, so the background shows through
    // when the tile is drawn at the end.
    t.clearRect(8, 8, 16, 16);

    c.fillStyle("#203040");
    c.fillRect(0, 0, kWidth, kHeight);

    // Transforms: restore undoes the moved square's transform and colour.
    c.fillStyle("#fc4");
    c.save();
    // The calls apply to the square in reverse: it is stretched to 24 by 12, turned by 0.4
    // radians, then moved to (30, 6).
    c.translate(30, 6);
    c.rotate(0.4);
    c.scale(2, 1);
    c.fillStyle("#e84");
    c.fillRect(0, 0, 12, 12);
    c.restore();
    c.fillRect(4, 4, 10, 10);
    // Shears x by half of y: the square's top edge at y 4 starts at x 52, its bottom edge at y 24
    // at x 62. No save surrounds this, so the identity matrix must be set again afterwards.
    c.setTransform(1, 0, 0.5, 1, 0, 0);
    c.fillRect(50, 4, 20, 20);
    c.setTransform(1, 0, 0, 1, 0, 0);

    c.globalAlpha(0.5);
    c.fillStyle("#fff");
    c.fillRect(85, 4, 30, 30);
    c.globalAlpha(1);

    int linear = c.linearGradient(120, 0, 160, 0);
    c.colorStop(linear, 0, "#f00");
    c.colorStop(linear, 1, "#00f");
    c.fillGradient(linear);
    c.fillRect(120, 4, 40, 30);
    int radial = c.radialGradient(180, 19, 2, 180, 19, 16);
    c.colorStop(radial, 0, "#ff0");
    c.colorStop(radial, 1, "#080");
    c.fillGradient(radial);
    c.fillRect(165, 4, 30, 30);
    int conic = c.conicGradient(0.5, 217, 19);
    c.colorStop(conic, 0, "#0ff");
    c.colorStop(conic, 1, "#f0f");
    c.fillGradient(conic);
    c.fillRect(200, 4, 34, 30);

    // Dashed lines with their joins and caps, then curves closed back to their start.
    c.strokeStyle("#9cf");
    c.lineWidth(6);
    c.lineJoin("round");
    c.lineCap("square");
    const double dash[] = {12, 10};
    // The path is 50 + 35 = 85 long and the pattern repeats every 22, so the dash from 44 to 56
    // bends round the corner at 50 and shows the round join.
    c.lineDash(dash);
    c.beginPath();
    c.moveTo(10, 45);
    c.lineTo(60, 45);
    c.lineTo(60, 80);
    c.stroke();
    c.lineDash({});
    c.beginPath();
    c.moveTo(75, 80);
    c.bezierCurveTo(80, 40, 110, 40, 120, 75);
    c.quadraticCurveTo(110, 90, 95, 85);
    c.closePath();
    c.stroke();

    c.fillStyle("#6c6");
    c.beginPath();
    c.rect(130, 45, 20, 20);
    c.roundRect(155, 45, 25, 20, 6);
    c.fill();
    c.lineWidth(3);
    c.beginPath();
    // Runs anticlockwise from 0 to 4, a sweep of about 2.28 radians; clockwise it would cover 4.
    c.arc(200, 55, 10, 0, 4, true);
    c.stroke();
    c.beginPath();
    c.ellipse(225, 60, 10, 5, 0.5, 0, kTurn);
    c.fill();

    // A square with a hole, and a square seen through a circle.
    c.beginPath();
    c.rect(10, 95, 40, 40);
    c.rect(20, 105, 20, 20);
    // The inner square runs the same way as the outer one, so a nonzero fill would cover the hole;
    // even-odd leaves it open.
    c.fillEvenOdd();
    c.save();
    c.beginPath();
    c.arc(80, 115, 18, 0, kTurn);
    c.clip();
    c.fillStyle("#c6f");
    c.fillRect(50, 85, 60, 60);
    // Restore also lifts the clip, without which the text and tile below would be cut to the
    // circle.
    c.restore();

    c.shadow("#f0f", 3, 2, 2);
    c.font("bold 22px sans-serif");
    c.textAlign("center");
    c.textBaseline("middle");
    c.fillStyle("#fff");
    c.fillText("Ag", 130, 115);
    c.shadow("transparent", 0, 0, 0);
    c.strokeStyle("#fc4");
    c.lineWidth(1);
    c.strokeText("Ag", 170, 115);

    c.drawImage(*tile, 200, 100, 32, 32);
}

} // namespace

void drawCanvasOps() {
    Recorder &recorder = Recorder::get();
    int recorded = recorder.newHandle(), immediate = recorder.newHandle();
    glintara_ops_canvases(recorded, immediate, kWidth, kHeight);
    WebCanvas replayed(recorded);
    WebOffscreens offscreens;
    drawScene(replayed, offscreens);
    // Replays the recorded commands now; the direct route below needs no such step.
    recorder.flush();
    ImmediateCanvas direct(immediate);
    ImmediateOffscreens directOffscreens;
    drawScene(direct, directOffscreens);
}

} // namespace glintara::web
