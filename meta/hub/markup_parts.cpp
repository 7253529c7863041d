#include "meta/hub/markup_parts.h"

#include "game/shell/markup.h"
#include "meta/hub/text_format.h"

namespace nimbra {

using glintara::escapeHtml;

std::string nmButton(std::string_view classes, NmAct act, std::string_view label, std::string_view arg,
                     std::string_view extra) {
    std::string out = "<button type=\"button\"";
    if (!classes.empty()) out += " class=\"" + std::string(classes) + "\"";
    out += " data-nm=\"" + std::string(nmActName(act)) + "\"";
    if (!arg.empty()) out += " data-arg=\"" + escapeHtml(arg) + "\"";
    if (!extra.empty()) out += " " + std::string(extra);
    return out + ">" + std::string(label) + "</button>";
}

std::string gemIcon() { return "<i class=\"nm-gem\" aria-hidden=\"true\"></i>"; }

std::string coinIcon() { return "<i class=\"nm-coin\" aria-hidden=\"true\"></i>"; }

std::string gemCounter(std::int64_t gems) {
    std::string n = groupNumber(gems);
    std::string out = "<span class=\"nm-gems\" title=\"Gems\" aria-label=\"";
    out += n;
    out += " gems\">";
    out += gemIcon();
    out += n;
    return out + "</span>";
}

std::string paintCanvas(std::string_view mark, int size, std::string_view classes) {
    std::string out = "<canvas";
    if (!classes.empty()) out += " class=\"" + std::string(classes) + "\"";
    std::string s = std::to_string(size);
    out += " width=\"" + s + "\" height=\"" + s + "\" data-nm-paint=\"";
    out += escapeHtml(mark);
    return out + "\" aria-hidden=\"true\"></canvas>";
}

std::string panelBox(std::string_view title, std::int64_t gems, bool wide, std::string_view body) {
    std::string out = "<div class=\"nm-panel";
    if (wide) out += " nm-wide";
    out += "\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"nm-title\" tabindex=\"-1\">";
    out += "<div class=\"nm-head\"><h2 id=\"nm-title\">" + std::string(title) + "</h2>" + gemCounter(gems);
    out += nmButton("nm-x", NmAct::Close, "×", "", "aria-label=\"Close\"") + "</div>";
    return out + std::string(body) + "</div>";
}

std::string subText(std::string_view markup) { return "<p class=\"nm-sub\">" + std::string(markup) + "</p>"; }

std::string linkButton(NmAct act, std::string_view label) { return nmButton("nm-link", act, label); }

std::string bigButton(NmAct act, std::string_view label) { return nmButton("nm-cta", act, label); }

} // namespace nimbra
