// The cosmetic catalogue built from the seasons and the host's slots.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "meta/catalogue.h"

namespace nimbra {
namespace {

using nlohmann::json;

// A host with a single slot. Each season item id is the season's id followed by the slot's, as in
// "fair-board", so the lists below follow from this one entry.
const std::vector<LookSlot> kOneSlot = {{"board", "Boards", "board"}};

// Indexes the items by id as JSON, so a test can look one up without knowing its position. If an
// id came twice, the later item would replace the earlier one here without a sign; the test of the
// count and order is the one that proves the ids differ.
std::map<std::string, json> byId(const std::vector<CatalogueItem> &items) {
    std::map<std::string, json> out;
    for (const CatalogueItem &item : items) out[item.id] = catalogueItemJson(item);
    return out;
}

// The count is 9 seasons of 8 items (three boards, three sparkles and two effects), then 4 shop
// looks in 2 slots and 3 supporter items: 72 + 8 + 3 = 83. Adding a season or a shop look changes
// this number and the fixed positions below.
TEST(Catalogue, EightyThreeItemsForThisGameInOrder) {
    std::vector<CatalogueItem> items = buildCatalogue(gameSlots(), builtinSeasonFile().seasons);
    ASSERT_EQ(items.size(), 83u);
    // A set drops repeats, so equal sizes mean that no id is used twice.
    std::set<std::string> ids;
    for (const CatalogueItem &item : items) ids.insert(item.id);
    EXPECT_EQ(ids.size(), items.size());
    std::vector<std::string> first, last;
    for (size_t i = 0; i < 8; ++i) first.push_back(items[i].id);
    // The seasonal items fill positions 0 to 71, so 72 is the first shop item.
    for (size_t i = 72; i < 83; ++i) last.push_back(items[i].id);
    EXPECT_EQ(first, (std::vector<std::string>{"winter-board", "winter-board-night", "winter-board-deluxe",
                                               "winter-sparkle", "winter-sparkle-night", "winter-sparkle-deluxe",
                                               "fx-winter", "fx-winter-gold"}));
    // Position 8 opens the second season and 71 closes the ninth, which pins both ends of the
    // seasonal block.
    EXPECT_EQ(items[8].id, "spring-board");
    EXPECT_EQ(items[71].id, "fx-eidadha-gold");
    EXPECT_EQ(last, (std::vector<std::string>{"aurora-board", "aurora-sparkle", "candy-board", "candy-sparkle",
                                              "midnight-board", "midnight-sparkle", "ember-board", "ember-sparkle",
                                              "supporter-board", "supporter-sparkle", "fx-supporter"}));
}

// Whole JSON objects are compared, so a key that should be left out is checked as strictly as one
// that should be there. A deluxe or supporter item must have no "gems" at all, not a zero, and a
// shop item no "season".
TEST(Catalogue, ExactItems) {
    // Not const, because the lookups below use operator[]. A missing id then gives a null value,
    // which fails its comparison instead of ending the test.
    auto items = byId(buildCatalogue(gameSlots(), builtinSeasonFile().seasons));
    const json winter = {
        {"base", "#5b8fd6"}, {"deep", "#1c2f5c"}, {"light", "#e8f4ff"}, {"accent", "#9fd8ff"}, {"glow", "#ffffff"}};
    // The full palette of the supporter items. Golden and deluxe season items borrow single
    // colours from it but keep the rest of their season's palette.
    const json gold = {
        {"base", "#e0a225"}, {"deep", "#3a2606"}, {"light", "#fff4d6"}, {"accent", "#ffe48a"}, {"glow", "#fff1b8"}};
    // Works on a copy and replaces only the keys given. For the night look, base takes winter's
    // deep #1c2f5c, light takes winter's base #5b8fd6, and accent and glow stay as winter has
    // them.
    auto winterWith = [&](json change) {
        json p = winter;
        p.update(change);
        return p;
    };
    const std::pair<const char *, json> expected[] = {
        {"winter-board",
         {{"id", "winter-board"},
          {"slot", "board"},
          {"name", "Winter board"},
          {"palette", winter},
          {"motif", "snowflake"},
          {"style", "season"},
          {"season", "winter"},
          {"gems", 350},
          {"note", "Winter reward"}}},
        {"winter-sparkle-night",
         {{"id", "winter-sparkle-night"},
          {"slot", "sparkle"},
          {"name", "Winter night sparkle"},
          {"palette", winterWith({{"base", "#1c2f5c"}, {"deep", "#05060c"}, {"light", "#5b8fd6"}})},
          {"motif", "snowflake"},
          {"style", "night"},
          {"season", "winter"},
          {"gems", 350},
          {"note", "Winter reward"}}},
        {"winter-board-deluxe",
         {{"id", "winter-board-deluxe"},
          {"slot", "board"},
          {"name", "Winter deluxe board"},
          {"palette", winterWith({{"accent", "#ffe48a"}})},
          {"motif", "snowflake"},
          {"style", "deluxe"},
          {"season", "winter"},
          {"note", "Winter reward"}}},
        {"fx-winter",
         {{"id", "fx-winter"},
          {"slot", "fx"},
          {"name", "Winter effect"},
          {"palette", winter},
          {"motif", "snowflake"},
          {"style", "season"},
          {"season", "winter"},
          {"gems", 250},
          {"note", "Keep this season's effect all year"}}},
        {"fx-winter-gold",
         {{"id", "fx-winter-gold"},
          {"slot", "fx"},
          {"name", "Golden winter effect"},
          {"palette", winterWith({{"base", "#e0a225"}, {"accent", "#ffe48a"}})},
          {"motif", "snowflake"},
          {"style", "deluxe"},
          {"season", "winter"},
          {"note", "Winter reward"}}},
        {"midnight-sparkle",
         {{"id", "midnight-sparkle"},
          {"slot", "sparkle"},
          {"name", "Midnight sparkle"},
          {"palette",
           {{"base", "#4a5bd6"},
            {"deep", "#0a0e26"},
            {"light", "#e6e9ff"},
            {"accent", "#c9a8ff"},
            {"glow", "#9fb0ff"}}},
          {"motif", "crescent"},
          {"style", "shop"},
          {"gems", 400}}},
        {"supporter-board",
         {{"id", "supporter-board"},
          {"slot", "board"},
          {"name", "Supporter board"},
          {"palette", gold},
          {"motif", "star"},
          {"style", "supporter"}}},
        {"fx-supporter",
         {{"id", "fx-supporter"},
          {"slot", "fx"},
          {"name", "Supporter sparkle"},
          {"palette", gold},
          {"motif", "star"},
          {"style", "supporter"}}},
    };
    for (const auto &[id, item] : expected) EXPECT_EQ(items[id], item) << id;
    // The season's name is lowered inside a phrase, "Golden new year effect", but keeps its
    // capitals when it leads, as in "New Year night sparkle". Winter alone would not show this for
    // a name of two words.
    EXPECT_EQ(items["fx-newyear-gold"]["name"], "Golden new year effect");
    EXPECT_EQ(items["newyear-sparkle-night"]["name"], "New Year night sparkle");
    EXPECT_EQ(items["candy-board"]["gems"], 300);
    EXPECT_EQ(items["ember-board"]["motif"], "sun");
}

// Neither the number of slots nor the built-in seasons may be assumed by the builder: a host
// brings its own slots, and a season can come from a parsed file.
TEST(Catalogue, OneSlotHostAndSeasonsOfAnyKind) {
    // The season has no dates and no motif, and its palette names only the base colour. It must
    // still parse and give its full set of items.
    SeasonFile file = seasonFileFromJson(json::parse(R"({"v":1,"updated":"2027-01-01","seasons":[
        {"id":"fair","name":"Fair","kind":"holiday","palette":{"base":"#123456"}}]})"));
    // One slot gives the season 3 boards and 2 effects, then come 4 shop boards, the supporter
    // board and the supporter effect: 11 items in all.
    auto items = buildCatalogue(kOneSlot, file.seasons);
    std::vector<std::string> ids;
    for (const CatalogueItem &item : items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"fair-board", "fair-board-night", "fair-board-deluxe", "fx-fair",
                                             "fx-fair-gold", "aurora-board", "candy-board", "midnight-board",
                                             "ember-board", "supporter-board", "fx-supporter"}));
    // With one slot a season makes 5 items instead of 8, so the total is 45 + 4 + 1 + 1 = 51.
    EXPECT_EQ(buildCatalogue(kOneSlot, builtinSeasonFile().seasons).size(), 9u * 5 + 4 + 1 + 1);
}

} // namespace
} // namespace nimbra
