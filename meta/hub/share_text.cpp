/*
 * Writes the challenge message for a result card and the button that carries it.
 */
#include "meta/hub/share_text.h"

#include <algorithm>
#include <cctype>

#include "meta/hub/markup_parts.h"
#include "meta/hub/text_format.h"

namespace nimbra {

std::string cardShareText(std::string_view heading, const std::optional<std::string> &score, std::string_view cardText,
                          std::string_view title) {
    std::string lower(cardText);
    // Only this copy is lowered, for the search below. The unsigned char parameter matters, as
    // tolower is undefined for negative char values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string t(title);
    if (lower.find("daily") != std::string::npos)
        return "I finished today's " + t + " daily challenge" + (score ? " with " + trimText(*score) : "") +
               ". Can you beat me?";
    std::string head = trimText(heading);
    // Drops one closing mark so the sentence can go on: "You win!" with score 90 gives "You win in
    // <title>: 90."
    if (!head.empty() && (head.back() == '!' || head.back() == '.')) head.pop_back();
    return head + " in " + t + (score ? ": " + trimText(*score) : "") + ". Can you beat me?";
}

std::string shareButtonHtml(std::string_view text) {
    return nmButton("nm-share", NmAct::Share, "<i class=\"nm-send\" aria-hidden=\"true\"></i>Challenge a friend", text);
}

} // namespace nimbra
