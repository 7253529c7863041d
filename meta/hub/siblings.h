#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbra {

// One of the maker's other games, as the result cards suggest it.
struct Sibling {
    std::string id, subtitle, colour;
};

constexpr std::size_t kSiblingsShown = 4;
constexpr std::size_t kSiblingStep = 3;

// The maker's games, this one among them (it is left out where they are shown).
const std::vector<Sibling> &siblingGames();
// The siblings to show on a date (YYYYMMDD as a number): the list without `self`, starting at
// the date modulo its length, then every third entry, wrapping; each shown once.
std::vector<Sibling> siblingsFor(std::int64_t date, std::string_view self, const std::vector<Sibling> &all);
// The block "More nimbra games" under a result card. The squares' colours are style variables,
// set after the block is placed (the page's policy forbids style attributes).
std::string siblingBlockHtml(const std::vector<Sibling> &shown);
// The date of a day key as YYYYMMDD.
std::int64_t dateNumber(std::string_view dayKey);

} // namespace nimbra
