/*
 * Turns board cells, goals and colours into short English phrases. colourWord() names a colour
 * from its hex text; cellName() and goalNews() look such words up by colour number through
 * wordOf(), which falls back to "coloured" when the number has no word. turnNews() compares the
 * facts before and after a turn and strings together a sentence for each goal that moved.
 */
#include "game/shell/spoken.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/number_text.h"

namespace glintara {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view specialWord(Special sp) {
    switch (sp) {
    case Special::LineH: return ", striped across";
    case Special::LineV: return ", striped down";
    case Special::Bomb: return ", bomb";
    default: return "";
    }
}

std::string wordOf(std::span<const std::string> words, int color) {
    return color >= 0 && color < static_cast<int>(words.size()) ? words[color] : "coloured";
}

std::string goalNews(const Goal &g, std::span<const std::string> words, std::string_view group) {
    // A goal can be overshot, so the rest is held at zero and reads as finished, not as a negative
    // count.
    int left = std::max(0, g.need - g.have);
    switch (g.kind) {
    case GoalKind::Score: return left > 0 ? groupDigits(left, group) + " points to go." : "Score reached!";
    case GoalKind::Ice: return left > 0 ? std::to_string(left) + " ice left." : "All ice broken!";
    case GoalKind::Lock:
        return left > 0 ? std::to_string(left) + (left == 1 ? " lock left." : " locks left.") : "All locks open!";
    case GoalKind::Color: {
        std::string colour = wordOf(words, g.color);
        return left > 0 ? std::to_string(left) + " " + colour + " to collect." : "All " + colour + " collected!";
    }
    }
    return "";
}

} // namespace

std::string colourWord(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') return "coloured";
    std::array<double, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return "coloured";
        // Two hex digits make 0 to 255, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
        rgb[i] = (hi * 16 + lo) / 255.0;
    }
    auto [lo, hi] = std::minmax({rgb[0], rgb[1], rgb[2]});
    double chroma = hi - lo;
    // Too little spread between the channels means no clear hue, so brightness alone picks the
    // word. Returning here also keeps a zero chroma out of the divisions below.
    if (chroma < 0.15) return hi > 0.85 ? "white" : hi < 0.25 ? "black" : "grey";
    // Hue in degrees, by the strongest channel. Adding 6 before fmod keeps reds that lean to blue
    // positive: "#ff0040" gives about 345, not -15. "#ff8000" gives about 30 and ends up as
    // "orange".
    double hue = hi == rgb[0]   ? 60 * std::fmod((rgb[1] - rgb[2]) / chroma + 6, 6.0)
                 : hi == rgb[1] ? 60 * ((rgb[2] - rgb[0]) / chroma + 2)
                                : 60 * ((rgb[0] - rgb[1]) / chroma + 4);
    if (hue < 15 || hue >= 340) return "red";
    // Brown is a dark orange, so within this band brightness decides.
    if (hue < 42) return hi < 0.6 ? "brown" : "orange";
    if (hue < 70) return "yellow";
    if (hue < 165) return "green";
    if (hue < 195) return "teal";
    if (hue < 255) return "blue";
    if (hue < 290) return "purple";
    return "pink";
}

std::string cellName(const Board &board, Pos p, std::span<const std::string> words) {
    // Positions count from 0 inside the game and from 1 when spoken. The bounds check comes before
    // the board is read.
    std::string out = "row " + std::to_string(p.r + 1) + ", column " + std::to_string(p.c + 1) + ": ";
    if (!board.in(p)) return out + "no cell";
    const Cell &cell = board.g[p.r][p.c];
    if (cell.empty()) out += "empty";
    else if (cell.sp == Special::Color) out += "rainbow orb";
    else out += wordOf(words, cell.c) + " gem" + std::string(specialWord(cell.sp));
    if (cell.lock) out += ", locked";
    if (cell.ice > 0) out += ", under ice";
    return out;
}

std::string turnNews(const TurnFacts &before, const TurnFacts &after, std::string_view moveWord,
                     std::span<const std::string> words, std::string_view group) {
    std::string out;
    for (size_t i = 0; i < after.goals.size(); ++i) {
        const Goal &g = after.goals[i];
        // Goals are paired by index; one with no partner in `before` counts as news.
        if (i < before.goals.size() && before.goals[i].have == g.have) continue;
        out += " " + goalNews(g, words, group);
    }
    if (out.empty() && before.moves == after.moves) return "";
    std::string word(moveWord);
    // Makes the singular by dropping a final "s": "moves" is read as "1 move left.", while a word
    // without that ending stays as it is.
    if (after.moves == 1 && word.ends_with('s')) word.pop_back();
    return std::to_string(after.moves) + " " + word + " left." + out;
}

} // namespace glintara
