/*
 * Resolves the stored choice by falling through cases in order: off, an owned item, the running
 * season, nothing. A choice that cannot be honoured is not an error; it drops to the next case.
 */
#include "meta/fx_choice.h"

#include <algorithm>

namespace nimbra {

namespace {

// "none" draws nothing but still carries a palette: the built-in calendar's first.
FxSetting none() {
    const auto &seasons = builtinSeasonFile().seasons;
    return {"none", seasons.empty() ? Palette{} : seasons.front().palette, false};
}

// Returns a pointer into the list itself, valid only while that list lives unchanged, or null
// without a match.
template <typename List, typename Pred> auto findIn(const List &list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    return it == list.end() ? nullptr : &*it;
}

} // namespace

FxSetting chooseFx(std::string_view choice, const std::vector<std::string> &inventory,
                   const std::vector<CatalogueItem> &catalogue, const SeasonFile &file,
                   const std::optional<SeasonEntry> &running) {
    if (choice == "off") return none();
    bool owned = std::find(inventory.begin(), inventory.end(), choice) != inventory.end();
    const CatalogueItem *item = findIn(catalogue, [&](const CatalogueItem &i) { return i.id == choice; });
    if (choice != "auto" && owned && item) {
        const SeasonEntry *entry =
            !item->season ? nullptr : findIn(file.seasons, [&](const SeasonEntry &e) { return e.id == *item->season; });
        // Entry is null when the item has no season or the file lacks it; the checks below then
        // decide.
        if (entry) return {entry->particles, entry->palette, item->style == "deluxe"};
        // Uses the item's own palette, as no season entry supplies one here.
        if (choice == "fx-supporter") return {"stars", item->palette, true};
    }
    if (running) return {running->particles, running->palette, false};
    return none();
}

} // namespace nimbra
