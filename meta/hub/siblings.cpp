/*
 * Picks which other games to suggest on a given day and draws them as buttons. The choice depends
 * only on the date number, the current game and the list, so it stays the same all day.
 */
#include "meta/hub/siblings.h"

#include <algorithm>

#include "base/html.h"
#include "meta/hub/markup_parts.h"

namespace nimbra {

const std::vector<Sibling> &siblingGames() {
    static const std::vector<Sibling> kGames = {
        {"lumora", "Light up the lantern maze", "#f3a63b"},    {"glintara", "Match the gems of Vuzur Ozidu", "#2ea9d5"},
        {"pebblet", "Stack stones, keep balance", "#8fb36a"},  {"skyvane", "Glide between floating isles", "#6a8cff"},
        {"tidewink", "Sort the reef by colour", "#1fb7a6"},    {"mossmere", "Grow a garden word by word", "#5f9e4a"},
        {"embervale", "Keep the forge fire going", "#e0582e"}, {"quillory", "Draw the path, free the bird", "#c06bd6"},
    };
    return kGames;
}

std::vector<Sibling> siblingsFor(std::int64_t date, std::string_view self, const std::vector<Sibling> &all) {
    std::vector<Sibling> pool;
    for (const Sibling &s : all)
        if (s.id != self) pool.push_back(s);
    std::vector<Sibling> shown;
    // Returns before the modulo below, which would divide by zero.
    if (pool.empty()) return shown;
    std::int64_t n = static_cast<std::int64_t>(pool.size());
    // The second modulo brings a negative date into range too. For 20240615 and seven games the
    // start is 3.
    std::int64_t first = ((date % n) + n) % n;
    for (std::size_t k = 0; k < kSiblingsShown; ++k) {
        // From start 3 in a pool of seven, the steps land on 3, 6, 2 and 5.
        const Sibling &s = pool[static_cast<std::size_t>((first + static_cast<std::int64_t>(k * kSiblingStep)) % n)];
        // Pool sizes divisible by three revisit entries: six games give only two different ones,
        // so fewer than four may be returned.
        bool seen = std::any_of(shown.begin(), shown.end(), [&](const Sibling &t) { return t.id == s.id; });
        if (!seen) shown.push_back(s);
    }
    return shown;
}

std::string siblingBlockHtml(const std::vector<Sibling> &shown) {
    std::string out =
        "<div class=\"nm-more\"><small class=\"nm-more-t\">More nimbra games</small><div class=\"nm-more-l\">";
    for (const Sibling &s : shown)
        out += nmButton("nm-more-g", NmAct::Game,
                        "<i class=\"nm-sq\" aria-hidden=\"true\"></i><span><b>" + glintara::escapeHtml(s.id) +
                            "</b><small>" + glintara::escapeHtml(s.subtitle) + "</small></span>",
                        s.id);
    return out + "</div></div>";
}

// Skips everything but digits, so "2024-06-15" gives 20240615; text without digits gives 0.
std::int64_t dateNumber(std::string_view dayKey) {
    std::int64_t n = 0;
    for (char c : dayKey)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

} // namespace nimbra
