/*
 * Builds the markup of the map and play HUDs and works out the score bar's geometry. Both builders
 * append to one string from top to bottom, so each piece that opens a div relies on a later piece
 * to close it. Clicks come back through the action that button() puts on each button. scoreBar()
 * fills in the bar part of a PlayHud, of which playHudHtml() writes only whether each tick is lit.
 */
#include "game/shell/huds.h"

#include <algorithm>

#include "game/shell/markup.h"

namespace glintara {

std::string mapHudHtml(const MapHud &h) {
    std::string out = "<div class=\"m3-top\"><div class=\"m3-titles\"><b class=\"m3-title\">" + escapeHtml(h.title) +
                      "</b><small class=\"m3-subtitle\">" + escapeHtml(h.subtitle) +
                      "</small></div><div class=\"m3-right\">";
    if (h.lookName)
        out += button("m3-pill", Act::Looks, "🎨 " + escapeHtml(*h.lookName),
                      "aria-label=\"Look: " + escapeHtml(*h.lookName) + "\"");
    out += "<span class=\"m3-pill\" role=\"img\" aria-label=\"" + std::to_string(h.stars) + " stars\">" +
           star("", true) + std::to_string(h.stars) + "</span>";
    out += button("m3-round", Act::Settings, "⚙", "aria-label=\"Settings\"");
    out += "</div></div>";
    // An empty menu leaves out the whole bar, so no blank strip remains.
    if (!h.menu.empty()) out += "<div class=\"m3-metabar\">" + h.menu + "</div>";
    std::string daily = "Daily";
    if (h.streak > 0) daily += " · " + std::to_string(h.streak) + "🔥";
    out += "<div class=\"m3-bottom\">" + button("m3-btn yellow", Act::Play, "Play level " + std::to_string(h.top)) +
           button(h.dailyDone ? "m3-btn blue done" : "m3-btn blue", Act::Daily, daily) + "</div>";
    return out;
}

// The fill's width and the ticks' x are not in this markup. Their elements carry the ids m3-fill
// and m3-t0 to m3-t2 instead, by which they can be found and moved without building the HUD again.
std::string playHudHtml(const PlayHud &h) {
    std::string out = "<div class=\"m3-top m3-panel\">" + button("m3-round", Act::Pause, "❚❚", "aria-label=\"Pause\"") +
                      "<div class=\"m3-moves\" role=\"status\"><b>" + std::to_string(h.moves) + "</b><small>" +
                      escapeHtml(h.moveWord) + "</small></div><div class=\"m3-goals\">";
    for (const PlayHud::Goal &g : h.goals)
        out += std::string("<div class=\"m3-goal") + (g.done ? " done" : "") + "\">" + g.icon + "<b>" +
               (g.done ? "✓" : escapeHtml(g.left)) + "</b></div>";
    out += "</div></div><div class=\"m3-scorerow\"><div class=\"m3-bar\"><div class=\"m3-fill\" id=\"m3-fill\"></div>";
    for (size_t k = 0; k < h.ticks.size(); ++k)
        out += "<i class=\"m3-star m3-tick" + std::string(h.ticks[k].lit ? " on" : "") + "\" id=\"m3-t" +
               std::to_string(k) + "\"></i>";
    out += "</div><b class=\"m3-score\">" + escapeHtml(h.score) + "</b></div><div class=\"m3-boosters\">";
    for (const PlayHud::Booster &b : h.boosters) {
        std::string classes = "m3-round m3-boost";
        if (b.on) classes += " on";
        // The booster's id goes out as data-b beside the shared Boost action, which alone would
        // not tell one booster from another.
        std::string extra = "data-b=\"" + escapeHtml(b.id) + "\" aria-label=\"" + escapeHtml(b.id) + ", " +
                            std::to_string(b.stock) + " left\"";
        if (b.on) extra += " aria-pressed=\"true\"";
        if (b.stock <= 0) extra += " disabled";
        out += button(classes, Act::Boost,
                      escapeHtml(b.icon) + "<span class=\"m3-badge\">" + std::to_string(b.stock) + "</span>", extra);
    }
    return out + "</div>";
}

// Takes the HUD by value and hands back the changed copy. With thresholds 1000, 2000 and 3000 the
// scale is 3300, so the ticks stand at about 30.3, 60.6 and 90.9 per cent, and a score of 1650
// fills half the bar.
PlayHud scoreBar(PlayHud hud, int score, const std::array<int, 3> &stars) {
    double scale = 1.1 * stars[2];
    // A third threshold of zero would divide by zero, so the fill and all ticks go to 100 instead.
    // Scores past the scale stop at 100.
    auto percent = [&](double v) { return scale > 0 ? std::min(100.0, v / scale * 100) : 100.0; };
    hud.fill = percent(score);
    for (size_t k = 0; k < 3; ++k) hud.ticks[k] = {percent(stars[k]), score >= stars[k]};
    return hud;
}

} // namespace glintara
