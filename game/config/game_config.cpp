/*
 * Holds the game's built-in settings and answers questions about them. makeConfig puts the worlds,
 * the looks and a set of top-level values into one GameConfig, which gameConfig builds on first
 * use and then shares as const. withLook lays one look over a copy of a config. worldIndex and
 * artFolder read the config they are given, so they must be passed the result of withLook for the
 * look to count.
 */
#include "game/config/game_config.h"

namespace glintara {
namespace {

// Difficulty strings: character n - 1 adjusts the move budget of level n.
constexpr std::string_view kJewelBalance =
    "bbbbbbbbbbbbbbbbbbffbfbbbfbhlfbbfbfbhbbbbbfbbbbbblbffbfbbbbbpnbfjbbbbhbbb|fbjfbjffbb|ffbffhfbhtbbbbpffhdbfbdb|bbbbnfbb|fhjbbbbbbffhbfbbbtbbxbbbffbbljhhnbbbbfhbhfbfhbfbbb|hhhbbbbbblbbblnbbjbjjbdfbbhbbfbbffbtbbbjbbjbddb|b|bbhfhxbbb|fbbbfbbhblbfbbpbfbbbfbbblbbfbbbfbbvbbfbfnbfbbfbfbbfbbhffbbbpbhlbbbbfbf";
// The position of a character ties it to its level, so adding or dropping one in the middle shifts
// the adjustment of the levels after it.
constexpr std::string_view kZooBalance =
    "fffffffffbfffffffffbffffffffhbfffffffffbfffffffffbfffftffffbfffhffjffbffffflflfbfhffhff|fftfjffffffbffffffhffffjhffpf|fbnffnffffffhfffffffhfjffffffffbffff|ffhfbhfljfffflbfnff|fflfbffffhfffftfffffffffhfhhfffffhbfhfffffffxjffffxfffhffpffhh|fbf|hfjffffbffftfnfffffffffffffffffhfffjfbfffnjhfffbfpfffffjfh";
constexpr std::string_view kShapeBalance =
    "fffffffffbfffffffffbfffffnfffbflffffhfffffffffffftfffffffffbfffhfffffffhfffffffdfffflffffbhfffhffffhffhphffffhffnfhhfhfbfjffffhhhffljfffffhhfffffffhfbfhfffhpffbffffffhfffffffplffhf|fffjffffbfhffffnffbfllffffffdhpfjfhf|fbhfffffhfffffffhjhffbh|ffnffhhbfffffltffhpffhffffhbjfff|ffjhfffhffhjfhbfffffhffhb";
constexpr std::string_view kFarmBalance =
    "bbbbbbbbbbfbbfbfbbbbbbfbbbbfbbffbfjbfbbffbhfbdbfhbbdfbbfbbbbbbbbbbffbbbbbbfffbbfbfpbbbbffbllbbfbhbbxfbnbbbhfbtbbnbjfbbbnfhbhbbbbbffbbbphbbflffbbffbbbffbbnvbfbb|fblbbbbb|fbhbbbbfbflbbfb|bbfbfbbfbbhjbbfbbfbxbbxdfbbbh|bdfb|hbfbh|fbdfbjjbtbbfbdffffpfbdbbfbbbbbpbbfbfbbpjbhbffbbj|bbbbbbblbhppbflblbjhbfbbl";
constexpr std::string_view kReefBalance =
    "bbbbbbbbbbbbbbbbbbfbbbbbfbbbbhbbbbbbfbbbbbbbbbbbbpbfbbtdbbffbbbbdbjdbfbbbhffhbblbffbhbfpbnhbbbbbfbbfbbbfbffbfjbhbbbbbhbbffbbvbffbphbxfnfbbfbbbfbdbjffjfbbfbbfbbptbbfhbpbbhbfbbhbbdbffbfb|bffbjnbfbhfbbbhbbbhnbbffjbbbbndjjbnbbjfbffbd|fbbbbhbbfnbjbnjbfbbjdbdpfflbbffbbbbbfhbtfhffbbf|b|hhblbh|bfhbbbbbjfdbf";
constexpr std::string_view kJungleBalance =
    "bbbbfbbbbbbbbbbbfbbfbbbbbbbfbfbhbfbbbfb|bbbbbbfft|b|bbffbfbffbbfbftdbfzbbhfbbfftblfhhjfbhjhfffhffbbxbbbtjbbblfbbnbbbfbfbbbfffbjfbjffbbbbjbb|hbffbjfjbbftfftbbffbfbbtbbjfbfbbljnbbjbxfjbbbbblbfbbfhbbffbxfnbdfxbjhhbffhffbhfjbbbbfnfpnbbtbffbdjffflfbbbffbtfbbfbbjbflbbbbffbtbbfffftffbfbfbtfblfbhhbnfflfbbjx";
constexpr std::string_view kCrushBalance =
    "bbbbbbbbbbbbbbbbbfbfbbbbfbbbbbdhfbfbbbbbbbbbbfbbbhbffbbbbbffljhh|ffbfnfbbpflbfffhlhbfffjjxhfbbbbfffnfbhfbbhbbhfhbbfhffflbhbftff|b|lfffntxlhtbbfflfbfbbbffbbbbbbbhfbbffbff|bjbbbfbxffbfbfhffbffbbffhhbbffbffflhfbnjffbbffflffxfbfbjfflxbblbtfffhbbhbfnflbbbbbhlfblffnbbbbbnffdlhpbfjbfdbfbbbfbfbfbfbjxbbfbxlp";

// worldIndex picks by position and count, so reordering, adding or removing entries changes which
// world a level maps to.
std::vector<World> worlds() {
    return {
        {"Green Meadow",
         {"#7fd6ff", "#c9f2ff"},
         "#3fbf5f",
         {"tree", "bush1", "treeSmall_green1", "house1", "bushAlt2", "treePine", "houseSmall1"}},
        {"Autumn Woods",
         {"#ffb36b", "#ffe2b8"},
         "#d9822b",
         {"treeOrange", "bushOrange1", "treePineOrange", "treeLongOrange", "treeSmall_orange2", "houseAlt1"}},
        {"Snow Peaks",
         {"#9fc4ff", "#eef6ff"},
         "#dfeeff",
         {"treeSnow", "treePineSnow", "treeFrozen", "treeLongSnow", "treePineFrozen", "houseSmallAlt1"}},
        {"Sun Desert",
         {"#ffcf7a", "#fff1cf"},
         "#e8b85a",
         {"cactus1", "cactus2", "pyramid", "treePalm", "cactus3", "pyramidMayan"}},
        {"Royal Castle",
         {"#6a6cff", "#c7c9ff"},
         "#8a8fd9",
         {"castleSmall", "tower", "castleWall", "towerSmall", "towerAlt", "castleSmallAlt"}},
        {"Night Village",
         {"#1d2350", "#4a4f9a"},
         "#3a3f7a",
         {"house2", "houseAlt2", "treePine", "moonFull", "houseSmall2", "fenceIron"}},
    };
}

// withLook takes the first entry whose id matches, so ids must be unique. A look's seed also
// decides its first world: 44 for zoo gives 44 % 6 = 2, Snow Peaks, at level 1.
std::vector<Look> looks() {
    return {
        {"jewel",
         "Jewels",
         Audience::Teen,
         11,
         "Jewel",
         {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff6fd0", "#ff9a2e"},
         {"#2b1660", "#120a2e"},
         "#1d1450",
         "#ff6fd0",
         kJewelBalance},
        {"zoo",
         "Zoo",
         Audience::Kids,
         44,
         "Animal",
         {"#ffd23a", "#38d16b", "#ff8fc8", "#3aa0ff", "#ff4d5e"},
         {"#7ad3ff", "#2f8be0"},
         "#2a6fbf",
         "#ffd23a",
         kZooBalance},
        {"shape",
         "Shapes",
         Audience::Kids,
         22,
         "Shape",
         {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff9a2e"},
         {"#3fb6ff", "#1a6fd1"},
         "#1556a8",
         "#ffd23a",
         kShapeBalance},
        {"farm",
         "Farm",
         Audience::Teen,
         55,
         "Friend",
         {"#ffd23a", "#ff8fc8", "#38d16b", "#b0763d", "#f2f2f2"},
         {"#8fd16b", "#3e8f2f"},
         "#2f6f24",
         "#ffd23a",
         kFarmBalance},
        {"reef",
         "Reef",
         Audience::Teen,
         66,
         "Fish",
         {"#3aa0ff", "#38d16b", "#ff9a2e", "#ff8fc8", "#ff4d5e", "#b0763d"},
         {"#1c7fc4", "#08324f"},
         "#0a3a5c",
         "#5ef0ff",
         kReefBalance},
        {"jungle",
         "Jungle",
         Audience::Adult,
         77,
         "Animal",
         {"#ffd23a", "#38d16b", "#ff4d5e", "#b8c0cc", "#b0763d", "#6b6f7a"},
         {"#1f6b3a", "#0a2614"},
         "#0f3a1f",
         "#ffd23a",
         kJungleBalance},
        {"crush",
         "Crystals",
         Audience::Adult,
         33,
         "Crystal",
         {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff6fd0", "#ff9a2e"},
         {"#0e3b4a", "#05161c"},
         "#0b2a35",
         "#5ef0ff",
         kCrushBalance},
        // Runes keep the configuration's own string, so only the seed sets them apart.
        {"rune",
         "Runes",
         Audience::Teen,
         71,
         "Rune",
         {"#ff4d4d", "#3aa0ff", "#38d16b", "#ffc21a", "#a06bff", "#ff6fd0"},
         {"#2a1a4e", "#0e0820"},
         "#21143d",
         "#a06bff",
         std::nullopt},
    };
}

// The audience, seed, noun and colours repeat the jewel look's, so a change to one has to be made
// in both to keep them alike. lookId is left at its default, as no look has been chosen yet.
GameConfig makeConfig() {
    GameConfig c;
    c.audience = Audience::Teen;
    c.seed = 11;
    c.noun = "Jewel";
    c.colors = {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff6fd0", "#ff9a2e"};
    c.bg = {"#2b1660", "#120a2e"};
    c.board = "#1d1450";
    c.accent = "#ff6fd0";
    c.game = "glintara";
    c.title = "glintara";
    c.subtitle = "Match 3";
    c.tag = "Swap. Match. Sparkle.";
    c.worlds = worlds();
    c.balance = kJewelBalance; // the top level shares the jewel look's string
    c.looks = looks();
    return c;
}

} // namespace

// A function-local static is built once, even if several threads make the first call, and the
// reference stays good until the program ends.
const GameConfig &gameConfig() {
    static const GameConfig config = makeConfig();
    return config;
}

// Leaves config untouched and gives nullopt for an unknown id. Worlds, titles and the list of
// looks carry over into the copy.
std::optional<GameConfig> withLook(const GameConfig &config, std::string_view id) {
    for (const Look &look : config.looks) {
        if (look.id != id) continue;
        GameConfig c = config;
        c.audience = look.audience;
        c.seed = look.seed;
        c.noun = look.noun;
        c.colors = look.colors;
        c.bg = look.bg;
        c.board = look.board;
        c.accent = look.accent;
        // A look without a string keeps the one of the config passed in: rune over gameConfig()
        // gets kJewelBalance, but over a config already set to zoo it keeps kZooBalance.
        if (look.balance) c.balance = *look.balance;
        c.lookId = look.id;
        return c;
    }
    return std::nullopt;
}

// Gives each run of 20 levels the next world, starting at an offset set by the seed and wrapping
// round. With seed 11 and 6 worlds, level 1 gives (0 + 11) % 6 = 5 and level 21 gives 12 % 6 = 0.
int worldIndex(const GameConfig &config, int n) {
    // Avoids a modulo by zero; the 0 returned is then no valid index into worlds.
    if (config.worlds.empty()) return 0;
    int64_t block = n >= 1 ? (n - 1) / 20 : 0;
    int64_t count = static_cast<int64_t>(config.worlds.size());
    // The remainder of a negative sum is not positive, so count is added and the modulo taken
    // again: seed -1 at level 1 gives -1, then 5. count is signed for the same reason.
    return static_cast<int>(((block + config.seed) % count + count) % count);
}

// The path ends in a slash so that a file name can follow directly, as in ./art/zoo/ for the zoo
// look.
std::string artFolder(const GameConfig &config) {
    if (config.looks.empty() || config.lookId.empty()) return "./art/";
    return "./art/" + std::string(config.lookId) + "/";
}

std::string_view audienceLabel(Audience audience) {
    // With no default case, a compiler can warn about an Audience left out; the last return covers
    // values outside the enumerators.
    switch (audience) {
    case Audience::Kids: return "Easy · for kids";
    case Audience::Teen: return "Normal";
    case Audience::Adult: return "Hard";
    }
    return "Normal";
}

} // namespace glintara
