// The painting pass after every change below the page body: result-card extras, marked
// canvases and bars.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "meta/hub/hub_art.h"
#include "meta/hub/meta_hub.h"
#include "meta/hub/reward_markup.h"
#include "meta/hub/share_text.h"
#include "meta/hub/siblings.h"

namespace nimbra {

constexpr double kMaxPaintScale = 2;

void MetaHub::paint() {
    if (!store_) return;
    // Cards come first because addEnd inserts markup; canvases and bars are asked for only after
    // that.
    for (const glintara::ResultCard &card : p_.marks.cards()) addEnd(card);
    double ratio = p_.marks.pixelRatio();
    // A ratio of 3 is held to 2, and zero, a negative or NaN counts as 1.
    double scale = std::min(kMaxPaintScale, ratio > 0 ? ratio : 1.0);
    for (const glintara::MarkedCanvas &canvas : p_.marks.canvases()) paintMarked(canvas, scale);
    for (const glintara::MarkedFill &fill : p_.marks.fills()) {
        double f = std::strtod(fill.fraction.c_str(), nullptr);
        // Text that is no number reads as 0, and NaN or infinity is set to 0 before rounding. So
        // "0.456" gives 46 and "1.7" gives 100.
        f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
        p_.marks.fillWidth(fill.handle, static_cast<int>(std::lround(f * 100)));
    }
}

void MetaHub::paintMarked(const glintara::MarkedCanvas &canvas, double scale) {
    // A mark is kind:id; without a colon the whole mark is the kind and the id is empty.
    std::size_t colon = canvas.mark.find(':');
    std::string kind = canvas.mark.substr(0, colon);
    std::string id = colon == std::string::npos ? "" : canvas.mark.substr(colon + 1);
    glintara::Canvas *g = p_.marks.context(canvas.handle, scale);
    if (!g) return;
    // Lets painters work in the canvas's own units: a width of 40 at scale 2 covers 80 pixels.
    g->scale(scale, scale);
    double w = canvas.width, h = canvas.height;
    if (kind == "motif") {
        for (const SeasonEntry &e : file_.seasons)
            if (e.id == id) return paintArt(*g, w, h, e.palette, e.motif, "season");
        return;
    }
    const CatalogueItem *item = findItem(items_, id);
    if (!item) return; // names nothing: left blank
    // The host may draw its own preview; only when it returns false does the tile get painted.
    if (h_.preview && h_.preview(item->slot, item->id, *g, w, h)) return;
    paintArt(*g, w, h, item->palette, item->motif, item->style);
}

// Painting runs again after each change, so the two flags keep a card from getting its share
// button or its sibling block twice.
void MetaHub::addEnd(const glintara::ResultCard &card) {
    if (!card.hasShare)
        p_.marks.insertShare(card.handle, shareHtml(cardShareText(card.heading, card.score, card.text, h_.title)));
    if (card.hasMore) return;
    std::vector<Sibling> shown = siblingsFor(dateNumber(dayKey(now())), h_.game, settings_.siblings);
    p_.marks.appendToCard(card.handle, siblingBlockHtml(shown));
    for (const Sibling &s : shown)
        p_.page.styleVar(".nm-more-g[data-arg=\"" + s.id + "\"] .nm-sq", "--nm-sq", s.colour);
}

} // namespace nimbra
