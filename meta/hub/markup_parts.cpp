/*
 * Supplies the small pieces of markup that the bar, cards and panels are put together from. The
 * link and big buttons go through nmButton, which writes the action name as data-nm. Canvases come
 * out blank, carrying their mark in data-nm-paint. Arguments and marks are escaped here, while
 * labels, bodies and extra attributes are inserted as they are, so text from data has to be
 * escaped before it is passed in them.
 */
#include "meta/hub/markup_parts.h"

#include "base/html.h"
#include "meta/hub/text_format.h"

namespace nimbra {

using glintara::escapeHtml;

std::string nmButton(std::string_view classes, NmAct act, std::string_view label, std::string_view arg,
                     std::string_view extra) {
    std::string out = "<button type=\"button\"";
    if (!classes.empty()) out.append(" class=\"").append(classes).append("\"");
    out.append(" data-nm=\"").append(nmActName(act)).append("\"");
    // Left out when empty, so an action without an argument has no data-arg attribute at all.
    if (!arg.empty()) out.append(" data-arg=\"").append(escapeHtml(arg)).append("\"");
    if (!extra.empty()) out.append(" ").append(extra);
    return out.append(">").append(label).append("</button>");
}

std::string gemIcon() { return "<i class=\"nm-gem\" aria-hidden=\"true\"></i>"; }

std::string coinIcon() { return "<i class=\"nm-coin\" aria-hidden=\"true\"></i>"; }

std::string gemCounter(std::int64_t gems) {
    std::string n = groupNumber(gems);
    std::string out = "<span class=\"nm-gems\" title=\"Gems\" role=\"img\" aria-label=\"";
    // The grouped number appears twice: in the label for screen readers and as visible text.
    return out.append(n).append(" gems\">").append(gemIcon()).append(n).append("</span>");
}

std::string paintCanvas(std::string_view mark, int size, std::string_view classes) {
    std::string out = "<canvas";
    if (!classes.empty()) out.append(" class=\"").append(classes).append("\"");
    std::string s = std::to_string(size);
    out.append(" width=\"").append(s).append("\" height=\"").append(s).append("\" data-nm-paint=\"");
    return out.append(escapeHtml(mark)).append("\" aria-hidden=\"true\"></canvas>");
}

std::string panelBox(std::string_view title, std::int64_t gems, bool wide, std::string_view body) {
    std::string out = "<div class=\"nm-panel";
    if (wide) out += " nm-wide";
    // A tabindex of -1 lets script focus the box without making it a stop for the Tab key.
    out += "\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"nm-title\" tabindex=\"-1\">";
    out.append("<div class=\"nm-head\"><h2 id=\"nm-title\">").append(title).append("</h2>").append(gemCounter(gems));
    out.append(nmButton("nm-x", NmAct::Close, "×", "", "aria-label=\"Close\"")).append("</div>");
    return out.append(body).append("</div>");
}

std::string subText(std::string_view markup) {
    std::string out = "<p class=\"nm-sub\">";
    return out.append(markup).append("</p>");
}

std::string linkButton(NmAct act, std::string_view label) { return nmButton("nm-link", act, label); }

std::string bigButton(NmAct act, std::string_view label) { return nmButton("nm-cta", act, label); }

} // namespace nimbra
