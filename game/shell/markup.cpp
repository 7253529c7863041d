/*
 * Assembles the small pieces of markup that the HUDs share: action buttons and stars. Nothing is
 * escaped here, so callers pass classes, attributes and labels that are ready to use.
 */
#include "game/shell/markup.h"

namespace glintara {

std::string button(std::string_view classes, Act a, std::string_view label, std::string_view extra) {
    std::string out = "<button type=\"button\" class=\"";
    out += classes;
    out += "\" data-a=\"";
    out += actName(a);
    out += '"';
    // The space keeps the extra attributes apart from the closing quote of data-a.
    if (!extra.empty()) {
        out += ' ';
        out += extra;
    }
    out += '>';
    out += label;
    out += "</button>";
    return out;
}

std::string star(std::string_view size, bool lit) {
    std::string out = "<i class=\"m3-star";
    if (!size.empty()) {
        out += ' ';
        out += size;
    }
    if (lit) out += " on";
    out += "\"></i>";
    return out;
}

std::string bigStars(int lit) {
    std::string out = "<div class=\"m3-bigstars\" role=\"img\" aria-label=\"" + std::to_string(lit) + " of 3 stars\">";
    // Stars light from the left: with lit at 2, k = 0 and 1 are on and k = 2 stays dark.
    for (int k = 0; k < 3; ++k) out += star("big", k < lit);
    return out + "</div>";
}

} // namespace glintara
