#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace nimbra {

// The text of a result card's share button, from the card's heading, its score and whole text.
std::string cardShareText(std::string_view heading, const std::optional<std::string> &score, std::string_view cardText,
                          std::string_view title);
// The "Challenge a friend" button carrying a share text.
std::string shareButtonHtml(std::string_view text);

} // namespace nimbra
