/*
 * Formats a signed integer with separators, working on its decimal digits.
 */
#include "base/number_text.h"

namespace glintara {

std::string groupDigits(int64_t n, std::string_view separator) {
    // Unsigned negation also handles the lowest int64_t, where -n would overflow.
    uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string text = n < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 12600, three digits remain at i = 2, giving "12,600".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
        text += digits[i];
    }
    return text;
}

} // namespace glintara
