/*
 * Builds the whole bar as one string from a view filled in beforehand. The season button comes
 * first and is missing when no season runs; the row with gift, shop and gems is there in either
 * case.
 */
#include "meta/hub/menu_bar.h"

#include "base/html.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/text_format.h"

namespace nimbra {

using glintara::escapeHtml;

std::string menuBarHtml(const MenuBarView &view) {
    std::string out = "<div class=\"nm-bar\">";
    if (view.season) {
        const SeasonEntry &e = view.season->entry;
        std::string label = paintCanvas("motif:" + e.id, 44, "nm-motif") + "<span class=\"nm-sname\"><b>" +
                            escapeHtml(e.name) + "</b><small>" + escapeHtml(e.tagline) + " · " +
                            daysText(view.season->daysLeft) + " left</small></span>";
        // With nothing to claim there is no badge, rather than one showing 0.
        if (view.claimable > 0)
            label += "<span class=\"nm-badge\" role=\"img\" aria-label=\"" + std::to_string(view.claimable) + " to claim\">" +
                     std::to_string(view.claimable) + "</span>";
        out += nmButton("nm-season", NmAct::Season, label);
    }
    out += "<div class=\"nm-row\">";
    std::string gift = "<i class=\"nm-ic nm-gift\" aria-hidden=\"true\"></i>Daily gift";
    // The dot carries a label because the glow on the button is visual only.
    if (view.dailyReady) gift += "<i class=\"nm-dot\" role=\"img\" aria-label=\"ready\"></i>";
    out += nmButton(view.dailyReady ? "nm-btn nm-glow" : "nm-btn", NmAct::Daily, gift);
    out += nmButton("nm-btn", NmAct::Shop, "<i class=\"nm-ic nm-bag\" aria-hidden=\"true\"></i>Shop");
    // Closes two boxes: the row, then the bar around it.
    return out + gemCounter(view.gems) + "</div></div>";
}

} // namespace nimbra
