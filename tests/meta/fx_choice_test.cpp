// Which effect runs for the player's effect choice, the wallet and the running season.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/catalogue.h"
#include "meta/fx_choice.h"
#include "meta/season_file.h"

namespace nimbra {
namespace {

// Returns a reference into `file`, which must outlive it. An unknown id marks the test as failed
// but still yields the first season, so the caller has something valid to hold; the list must not
// be empty.
const SeasonEntry &entry(const SeasonFile &file, const std::string &id) {
    for (const SeasonEntry &e : file.seasons)
        if (e.id == id) return e;
    ADD_FAILURE() << "no season " << id;
    return file.seasons.front();
}

TEST(ChooseFx, ByChoiceOwnershipCatalogueAndSeason) {
    const SeasonFile &builtin = builtinSeasonFile();
    const std::vector<CatalogueItem> catalogue = buildCatalogue(gameSlots(), builtin.seasons);
    // Only this copy loses winter. The catalogue above was built from the full list, so
    // fx-winter-gold is still an item there while its season can no longer be found.
    SeasonFile withoutWinter = builtin;
    std::erase_if(withoutWinter.seasons, [](const SeasonEntry &e) { return e.id == "winter"; });
    const SeasonEntry &winter = entry(builtin, "winter"), &autumn = entry(builtin, "autumn");
    // The palette that comes with the kind "none", whatever the reason no effect runs.
    const Palette first = builtin.seasons.front().palette;
    const Palette supporterGold =
        std::find_if(catalogue.begin(), catalogue.end(), [](auto &i) { return i.id == "fx-supporter"; })->palette;
    // fx-halloween is left out on purpose for the cases of an item not owned; fx-gone is owned but
    // has no catalogue entry.
    const std::vector<std::string> inv = {"fx-winter", "fx-winter-gold", "fx-supporter", "winter-board-deluxe",
                                          "fx-gone"};

    struct Case {
        const char *name, *choice;
        std::vector<std::string> inv;
        const SeasonFile *file;
        std::optional<SeasonEntry> running;
        FxSetting want;
    };
    // The expected values are kind, palette and gold. A choice that cannot be used, because it is
    // not owned, not in the catalogue or without its season, falls back to the running season as
    // "auto" does, and to "none" when no season runs. The supporter effect depends on no season,
    // so it gives the same result with and without one.
    const Case cases[] = {
        {"off", "off", inv, &builtin, autumn, {"none", first, false}},
        {"auto", "auto", inv, &builtin, autumn, {"leaves", autumn.palette, false}},
        {"auto without a season", "auto", inv, &builtin, std::nullopt, {"none", first, false}},
        {"owned season item", "fx-winter", inv, &builtin, autumn, {"snow", winter.palette, false}},
        // The entry's palette, not the golden item's; gold does the rest.
        {"owned deluxe item", "fx-winter-gold", inv, &builtin, autumn, {"snow", winter.palette, true}},
        {"owned deluxe look", "winter-board-deluxe", inv, &builtin, autumn, {"snow", winter.palette, true}},
        {"item not owned", "fx-halloween", inv, &builtin, autumn, {"leaves", autumn.palette, false}},
        {"item not owned, no season", "fx-halloween", inv, &builtin, std::nullopt, {"none", first, false}},
        {"owned, gone from the catalogue", "fx-gone", inv, &builtin, autumn, {"leaves", autumn.palette, false}},
        {"item whose season is gone", "fx-winter-gold", inv, &withoutWinter, autumn, {"leaves", autumn.palette, false}},
        {"supporter", "fx-supporter", inv, &builtin, autumn, {"stars", supporterGold, true}},
        {"supporter without a season", "fx-supporter", inv, &builtin, std::nullopt, {"stars", supporterGold, true}},
        {"supporter not owned", "fx-supporter", {}, &builtin, winter, {"snow", winter.palette, false}},
    };
    for (const Case &c : cases) {
        FxSetting got = chooseFx(c.choice, c.inv, catalogue, *c.file, c.running);
        EXPECT_EQ(got.kind, c.want.kind) << c.name;
        EXPECT_EQ(got.palette, c.want.palette) << c.name;
        EXPECT_EQ(got.gold, c.want.gold) << c.name;
    }
}

TEST(ChooseFx, ASeasonWithoutParticlesPassesItsEmptyKindOn) {
    // A copy, so clearing the particles leaves the built-in season file as it was for other tests.
    SeasonEntry plain = builtinSeasonFile().seasons.front();
    plain.particles.clear();
    // The overlay runs its fallback for it rather than nothing.
    EXPECT_EQ(chooseFx("auto", {}, {}, builtinSeasonFile(), plain).kind, "");
}

} // namespace
} // namespace nimbra
