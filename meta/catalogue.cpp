/*
 * Builds the list of cosmetics from seasons, slots and a fixed table of shop looks, and turns
 * single items into JSON. buildCatalogue lists season items first, then shop looks, then supporter
 * items. With the two slots of gameSlots each season adds 8 items, the shop 8 and supporters 3, so
 * two seasons give 27. Ids are joined from parts and not checked for duplicates, so a season must
 * not share an id with a shop look.
 */
#include "meta/catalogue.h"

#include <algorithm>

namespace nimbra {

namespace {

constexpr const char *kGoldAccent = "#ffe48a";
const Palette kGold{"#e0a225", "#3a2606", "#fff4d6", kGoldAccent, "#fff1b8"};

struct ShopLook {
    const char *id, *name, *motif;
    int gems;
    Palette palette;
};

// Each row yields one item per slot, all at the row's price. The look id becomes part of the item
// ids, so renaming it changes them.
const ShopLook kShopLooks[] = {
    {"aurora", "Aurora", "star", 300, {"#3ad1b0", "#0e2a3a", "#e6fff8", "#8a7dff", "#b8fff0"}},
    {"candy", "Candy", "heart", 300, {"#ff8fc8", "#4a1f3e", "#fff0f8", "#7fd7ff", "#ffe0f2"}},
    {"midnight", "Midnight", "crescent", 400, {"#4a5bd6", "#0a0e26", "#e6e9ff", "#c9a8ff", "#9fb0ff"}},
    {"ember", "Ember", "sun", 400, {"#ff5a3c", "#2a0c06", "#ffe6dc", "#ffc23c", "#ff9a6b"}},
};

// The season's deep colour moves to first place and its base to third, around a fixed near-black;
// accent and glow carry over.
Palette night(const Palette &p) { return {p.deep, "#05060c", p.base, p.accent, p.glow}; }

// Changes only A to Z, whatever the locale, so the bytes of accented UTF-8 letters pass through
// intact.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

void addSeason(std::vector<CatalogueItem> &items, const std::vector<LookSlot> &slots, const SeasonEntry &season) {
    const std::string &id = season.id, &name = season.name;
    const std::string reward = name + " reward";
    // A copy, so the plain and night items keep the season's own accent.
    Palette deluxe = season.palette;
    deluxe.accent = kGoldAccent;
    for (const LookSlot &slot : slots) {
        // For a season "frost" and slot "board" the three ids are "frost-board",
        // "frost-board-night" and "frost-board-deluxe". The first two cost 350 gems; the deluxe
        // one has no price.
        items.push_back({id + "-" + slot.id, slot.id, name + " " + slot.one, season.palette, season.motif, "season", id,
                         350, reward});
        items.push_back({id + "-" + slot.id + "-night", slot.id, name + " night " + slot.one, night(season.palette),
                         season.motif, "night", id, 350, reward});
        items.push_back({id + "-" + slot.id + "-deluxe", slot.id, name + " deluxe " + slot.one, deluxe, season.motif,
                         "deluxe", id, std::nullopt, reward});
    }
    // Effects are added once per season, outside the slot loop, and their ids put "fx" first.
    items.push_back({"fx-" + id, "fx", name + " effect", season.palette, season.motif, "season", id, 250,
                     "Keep this season's effect all year"});
    // Only base and accent turn gold; the season's other colours stay, so golden effects still
    // differ between seasons.
    Palette gold = season.palette;
    gold.base = kGold.base;
    gold.accent = kGoldAccent;
    items.push_back({"fx-" + id + "-gold", "fx", "Golden " + lower(name) + " effect", gold, season.motif, "deluxe", id,
                     std::nullopt, reward});
}

nlohmann::json paletteJson(const Palette &p) {
    return {{"base", p.base}, {"deep", p.deep}, {"light", p.light}, {"accent", p.accent}, {"glow", p.glow}};
}

} // namespace

std::vector<CatalogueItem> buildCatalogue(const std::vector<LookSlot> &slots, const std::vector<SeasonEntry> &seasons) {
    std::vector<CatalogueItem> items;
    for (const SeasonEntry &season : seasons) addSeason(items, slots, season);
    for (const ShopLook &look : kShopLooks)
        for (const LookSlot &slot : slots)
            items.push_back({std::string(look.id) + "-" + slot.id, slot.id, std::string(look.name) + " " + slot.one,
                             look.palette, look.motif, "shop", std::nullopt, look.gems, std::nullopt});
    // Neither season, price nor note is set here, so catalogueItemJson leaves all three keys out.
    for (const LookSlot &slot : slots)
        items.push_back({"supporter-" + slot.id, slot.id, "Supporter " + slot.one, kGold, "star", "supporter",
                         std::nullopt, std::nullopt, std::nullopt});
    items.push_back({"fx-supporter", "fx", "Supporter sparkle", kGold, "star", "supporter", std::nullopt, std::nullopt,
                     std::nullopt});
    return items;
}

nlohmann::json catalogueItemJson(const CatalogueItem &item) {
    nlohmann::json out = {{"id", item.id},       {"slot", item.slot},
                          {"name", item.name},   {"palette", paletteJson(item.palette)},
                          {"motif", item.motif}, {"style", item.style}};
    if (item.season) out["season"] = *item.season;
    // Tests whether a price is present, not its value, so a price of 0 would still be written.
    if (item.gems) out["gems"] = *item.gems;
    if (item.note) out["note"] = *item.note;
    return out;
}

const std::vector<LookSlot> &gameSlots() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<LookSlot> slots = {{"board", "Boards", "board"}, {"sparkle", "Sparkles", "sparkle"}};
    return slots;
}

} // namespace nimbra
