/*
 * Builds a double-quoted excerpt of arbitrary text, escaping control bytes one at a time and
 * copying other characters whole.
 */
#include "cli/quote_input.h"

namespace glintara {

std::string quoteInput(std::string_view text) {
    constexpr size_t kMaxCharacters = 40;
    std::string out = "\"";
    size_t i = 0;
    for (size_t characters = 0; i < text.size() && characters < kMaxCharacters; ++characters) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            constexpr const char *kHex = "0123456789abcdef";
            // An escape writes four characters but uses up one of the 40: a newline, 0x0a, becomes
            // \x0a.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
            continue;
        }
        // A UTF-8 sequence is copied whole, so the cut never splits a character.
        do out += text[i++];
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xc0) == 0x80);
    }
    if (i < text.size()) out += "…";
    return out + "\"";
}

} // namespace glintara
