/*
 * Draws the whole board view, frame by frame. What rarely changes (backdrop, frame, cell tiles,
 * ice) is painted once into an offscreen layer, which render() copies and rebuilds only when key()
 * gives a different text. On top come the parts that move, in a fixed order from the selection and
 * gems up to the words. Gem tiles are kept in a second cache, scaled to the current cell size.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "game/view/board_view.h"
#include "game/view/pieces.h"

namespace glintara {

namespace {

// Six significant digits with no trailing zeros, so 46 is written "46" in fonts, colours and keys.
std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// One rounded rectangle per on-board cell, grown by `grow`, all in one path,
// so the frame follows the board's shape and leaves holes open.
void outline(Canvas &ctx, const Board &board, double bx, double by, double cs, double grow, double radius) {
    ctx.beginPath();
    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++)
            if (board.in(r, c))
                ctx.roundRect(bx + c * cs - grow, by + r * cs - grow, cs + 2 * grow, cs + 2 * grow, radius);
}

void cellTile(Canvas &ctx, const Cell &cell, int r, int c, double X, double Y, double cs) {
    ctx.fillStyle((r + c) % 2 ? "rgba(255,255,255,.13)" : "rgba(255,255,255,.05)");
    ctx.beginPath();
    ctx.roundRect(X + 2, Y + 2, cs - 4, cs - 4, 8);
    ctx.fill();
    ctx.fillStyle("rgba(255,255,255,.12)");
    ctx.fillRect(X + 7, Y + 3, cs - 14, 2);
    ctx.fillStyle("rgba(0,0,0,.14)");
    ctx.fillRect(X + 7, Y + cs - 5, cs - 14, 2);
    // The rest is drawn only on iced cells; two or more layers get denser colours than one, so a
    // hit shows.
    if (cell.ice <= 0) return;
    int ice = ctx.linearGradient(X, Y, X + cs, Y + cs);
    ctx.colorStop(ice, 0, cell.ice >= 2 ? "rgba(170,225,255,.85)" : "rgba(190,235,255,.6)");
    ctx.colorStop(ice, 1, cell.ice >= 2 ? "rgba(90,170,240,.8)" : "rgba(120,190,245,.45)");
    ctx.fillGradient(ice);
    ctx.beginPath();
    ctx.roundRect(X + 2, Y + 2, cs - 4, cs - 4, 7);
    ctx.fill();
    ctx.strokeStyle("rgba(255,255,255,.7)");
    ctx.lineWidth(2);
    ctx.beginPath();
    ctx.moveTo(X + 0.2 * cs, Y + 0.35 * cs);
    ctx.lineTo(X + 0.4 * cs, Y + 0.18 * cs);
    ctx.stroke();
}

} // namespace

// Describes what the cached layer was painted from; a change that leaves this text the same does
// not repaint it. Locks are left out because render() draws them every frame. Needs a board, which
// render() checks first.
std::string BoardView::key() const {
    std::string k;
    k.reserve(96);
    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++) {
            const Cell &cell = board->g[r][c];
            k += cell.hole ? "#" : std::to_string(cell.ice);
        }
    k += num(cs) + "|" + colours.board + "|" + num(W) + "x" + num(H) + num(dpr);
    // The backdrop usually loads after the first frame: show it once it has.
    if (scene && scene->ready()) k += "|s";
    return k;
}

void BoardView::buildLayer() {
    // At least one pixel each way, even for a window of no size.
    int w = std::max(1, static_cast<int>(std::lround(W * dpr)));
    int h = std::max(1, static_cast<int>(std::lround(H * dpr)));
    if (!layer || layer->width() != w || layer->height() != h) layer = offscreens_.make(w, h);
    Canvas &ctx = layer->context();
    // Set outright rather than scaled, because a layer of the same size is used again and still
    // has its old transform.
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.clearRect(0, 0, W, H);

    int sky = ctx.linearGradient(0, 0, 0, H);
    ctx.colorStop(sky, 0, bg[0]);
    ctx.colorStop(sky, 1, bg[1]);
    ctx.fillGradient(sky);
    ctx.fillRect(0, 0, W, H);
    if (scene && scene->ready()) {
        // The backdrop is a square at least as wide as the window, with the point 60 per cent down
        // it held at 30 per cent of the height. For 400 by 1000, D is 620 and the image starts at
        // (-110, -72).
        double D = std::max(W, 0.62 * H);
        ctx.drawImage(*scene, (W - D) / 2, 0.3 * H - 0.6 * D, D, D);
    }
    if (cs <= 0) return;

    // Shadows ignore the transform, so they are given in device pixels.
    outline(ctx, *board, bx, by, cs, 9, 14);
    ctx.fillStyle("rgba(255,255,255,.85)");
    ctx.shadow("rgba(0,0,0,.5)", 26 * dpr, 0, 10 * dpr);
    ctx.fill();
    // The shadow goes off before the path is filled again, or each later fill would cast one too.
    // The second coat brings the frame from 85 to almost 98 per cent opaque.
    ctx.shadow("rgba(0,0,0,0)", 0, 0, 0);
    ctx.fill();

    // Grown by 5 where the frame was grown by 9, which leaves a rim of 4. Neighbouring cells
    // overlap, so no gaps show between them, and the same path then takes the gloss.
    outline(ctx, *board, bx, by, cs, 5, 11);
    ctx.fillStyle(colours.board);
    ctx.fill();
    int gloss = ctx.linearGradient(0, by - 6, 0, by + 8 * cs);
    ctx.colorStop(gloss, 0, "rgba(255,255,255,.16)");
    ctx.colorStop(gloss, 0.5, "rgba(255,255,255,.02)");
    ctx.colorStop(gloss, 1, "rgba(0,0,0,.12)");
    ctx.fillGradient(gloss);
    ctx.fill();

    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++)
            if (board->in(r, c)) cellTile(ctx, board->g[r][c], r, c, bx + c * cs, by + r * cs, cs);
}

// Gives the gem tile scaled to the cell's size in device pixels, made on first request and kept,
// so the image is not rescaled every frame. Null for a colour without a tile or one still loading.
// The pointer holds until the cell size changes.
const Image *BoardView::sizedTile(int color) {
    int device = static_cast<int>(std::lround(cs * dpr));
    // A new size makes every kept tile wrong, so they are all dropped together.
    if (device != sizedFor) {
        sized.clear();
        sizedFor = device;
    }
    if (device < 1 || color < 0 || color >= static_cast<int>(tiles.size())) return nullptr;
    const Image *tile = tiles[color].get();
    if (!tile || !tile->ready()) return nullptr;
    if (static_cast<int>(sized.size()) <= color) sized.resize(color + 1);
    if (!sized[color]) {
        sized[color] = offscreens_.make(device, device);
        sized[color]->context().drawImage(*tile, 0, 0, device, device);
    }
    return sized[color].get();
}

void BoardView::render(Canvas &ctx) {
    if (!board) return;
    double sx = 0, sy = 0;
    if (shake > 0) {
        // Between -4 and 4 page pixels at shake 1, drawn afresh each frame.
        sx = (random_.next() - 0.5) * 8 * shake;
        sy = (random_.next() - 0.5) * 8 * shake;
    }
    std::string k = key();
    if (!layer || k != layerKey) {
        buildLayer();
        layerKey = std::move(k);
    }
    ctx.save();
    // The layer is already in device pixels, so it is copied without a transform and the shake is
    // converted by hand. restore() then brings back the caller's transform for the rest, which
    // works in page pixels.
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(*layer, sx * dpr, sy * dpr, layer->width(), layer->height());
    ctx.restore();
    if (cs <= 0) return;

    ctx.save();
    ctx.translate(sx, sy);
    if (sel) {
        Point p = pos(sel->r, sel->c);
        // Pulses between 0.12 and 0.24.
        double glow = 0.12 + 0.12 * (0.5 + 0.5 * std::sin(8 * t));
        ctx.beginPath();
        ctx.roundRect(p.x - cs / 2 + 2, p.y - cs / 2 + 2, cs - 4, cs - 4, 8);
        ctx.fillStyle("rgba(255,255,255," + num(glow) + ")");
        ctx.fill();
        ctx.strokeStyle("#fff");
        ctx.lineWidth(3);
        ctx.stroke();
    }
    drawGems(ctx);
    drawGlints(ctx);
    // drawGlints() leaves its own alpha set, which would make the locks faint.
    ctx.globalAlpha(1);
    // Locks follow the board's cells and not the sprites, so they stay in place over gems that
    // move.
    for (int r = 0; r < kSide; r++)
        for (int c = 0; c < kSide; c++)
            if (board->in(r, c) && board->g[r][c].lock) {
                Point p = pos(r, c);
                drawLock(ctx, p.x, p.y, cs);
            }
    for (const BeamFx &b : beams) {
        Point p = pos(b.r, b.c);
        drawBeam(ctx, b, {bx, by, cs, p.x, p.y}, colours.glow);
    }
    drawCursor(ctx);
    drawParticles(ctx);
    drawWords(ctx);
    ctx.restore();
}

void BoardView::drawGems(Canvas &ctx) {
    bool still = !busy();
    for (const Sprite &s : sprites) {
        // A gem's centre is at y + 0.5 cells, so it appears just as the centre reaches the board's
        // top edge.
        if (s.y < -0.55) continue; // still above the board
        double S = cs * s.s * 0.86;
        // The two hinted gems swell and shrink by 8 per cent, but only while the board is at rest.
        if (still && hint && (Pos{s.r, s.c} == (*hint)[0] || Pos{s.r, s.c} == (*hint)[1]))
            S *= 1 + 0.08 * std::sin(10 * t);
        // A gem with negative vy is drawn larger, by 4 per cent at -2 and by at most 8 from -4 on.
        if (s.vy < 0) S *= 1 + std::min(0.08, -0.02 * s.vy);
        const Image *tile = s.sp == Special::Color ? nullptr : sizedTile(s.color);
        drawGem(ctx, s.sp, colorOf(s.color), tile, bx + (s.x + 0.5) * cs, by + (s.y + 0.5) * cs, S, t, s.a);
    }
}

void BoardView::drawGlints(Canvas &ctx) {
    if (busy() || !fx[0] || !fx[0]->ready()) return;
    for (int k = 0; k < 3; k++) {
        // Three glints run a third of a cycle apart. The fraction f drives the fade and the whole
        // part picks the cell, so a glint changes place only when f wraps round, where the sine is
        // zero and the jump cannot be seen.
        double v = 0.7 * t + 0.33 * k;
        double f = v - std::floor(v);
        // Spreads the glints without random numbers: glint 0 goes from cell (0, 0) to (3, 5) in
        // its next cycle.
        long long m = static_cast<long long>(std::floor(v)) * 7 + 13 * k;
        int r = static_cast<int>((5 * m) % 8), c = static_cast<int>((3 * m + k) % 8);
        if (!board->in(r, c) || board->g[r][c].empty()) continue;
        double g = 0.5 * cs * std::sin(std::numbers::pi * f);
        Point p = pos(r, c);
        ctx.globalAlpha(0.9 * std::sin(std::numbers::pi * f));
        ctx.drawImage(*fx[0], p.x - 0.22 * cs - g / 2, p.y - 0.22 * cs - g / 2, g, g);
    }
}

void BoardView::drawParticles(Canvas &ctx) {
    for (const Particle &p : parts) {
        // Fades from full at birth to nothing when life reaches max.
        ctx.globalAlpha(1 - p.life / p.max);
        const Image *img = fx[p.img].get();
        if (img && img->ready()) {
            ctx.save();
            ctx.translate(p.x, p.y);
            ctx.rotate(p.life * p.spin);
            ctx.drawImage(*img, -p.size / 2, -p.size / 2, p.size, p.size);
            ctx.restore();
        } else {
            // Until the image has loaded, a small plain square in the particle's colour stands in.
            double side = 0.24 * p.size;
            ctx.fillStyle(p.color);
            ctx.fillRect(p.x - side / 2, p.y - side / 2, side, side);
        }
    }
}

void BoardView::drawWords(Canvas &ctx) {
    if (words.empty()) return;
    ctx.textAlign("center");
    ctx.textBaseline("middle");
    for (const Word &w : words) {
        // A word grows from 60 per cent to full size by w.t = 1/6, so a big one goes from 27.6 to
        // 46 pixels, rising all the while.
        double g = std::min(1.0, 6 * w.t);
        double F = (w.big ? 46 : 30) * (0.6 + 0.4 * g);
        double y = w.y - 30 * w.t;
        // Full strength up to kWordHold, then down to zero over kWordFade.
        ctx.globalAlpha(w.t < kWordHold ? 1 : 1 - (w.t - kWordHold) / kWordFade);
        ctx.font("700 " + num(F) + "px Fredoka, sans-serif");
        ctx.lineWidth(8);
        ctx.lineJoin("round");
        ctx.strokeStyle("rgba(40,10,60,.75)");
        // The outline goes first, so that the fill covers its inner half and the letters keep
        // their shape.
        ctx.strokeText(w.text, w.x, y);
        int fill = ctx.linearGradient(0, w.y - F / 2, 0, w.y + F / 2); // stays at the anchor as the word rises
        ctx.colorStop(fill, 0, "#fff7b0");
        ctx.colorStop(fill, 1, "#ffb52e");
        ctx.fillGradient(fill);
        ctx.fillText(w.text, w.x, y);
    }
}

// A gold ring on a dark one, so it shows on light and dark gems alike.
void BoardView::drawCursor(Canvas &ctx) {
    if (!cursor) return;
    Point p = pos(cursor->r, cursor->c);
    // Both strokes follow the same path, so the 3 wide gold covers the middle of the 6 wide dark
    // one and leaves 1.5 showing on each side.
    for (auto [width, colour] : {std::pair{6.0, "#1b1040"}, std::pair{3.0, "#ffd23a"}}) {
        ctx.beginPath();
        ctx.roundRect(p.x - cs / 2 + 1, p.y - cs / 2 + 1, cs - 2, cs - 2, 9);
        ctx.strokeStyle(colour);
        ctx.lineWidth(width);
        ctx.stroke();
    }
}

} // namespace glintara
