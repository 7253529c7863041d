/*
 * Turns goals, levels, boards and phases into JSON and reads a level back from it. The writers
 * build on each other: a board is made of cellsToJson and goalsToJson, a level of gridToJson and
 * goalsToJson. levelFromJson goes the other way, checking the type and range of what it reads
 * through isInt and readGrid before taking a value, and stops at the first failure with a message.
 * The functions share no state.
 */
#include "game/config/engine_json.h"

#include <limits>

namespace glintara {

using nlohmann::json;

namespace {

template <class T> json gridToJson(const Grid8<T> &grid) {
    json out = json::array();
    for (const auto &row : grid) out.push_back(json(row));
    return out;
}

// A float such as 3.0 is refused even though it is whole. The library stores unsigned values
// apart, and one above the int64_t range would turn negative if read as signed, so
// 9223372036854775808 is compared as uint64_t and refused. hi must not be negative, as its cast
// would become a huge bound.
bool isInt(const json &j, int64_t lo, int64_t hi) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        // A negative lo cast to uint64_t would become huge and refuse small values; an unsigned
        // value meets a lo of 0 or less anyway.
        return v <= static_cast<uint64_t>(hi) && (lo <= 0 || v >= static_cast<uint64_t>(lo));
    }
    int64_t v = j.get<int64_t>();
    return v >= lo && v <= hi;
}

// Reads an 8 by 8 grid whose cells pass `ok`.
template <class T, class Ok> bool readGrid(const json &j, Grid8<T> &out, Ok ok) {
    // Sizes are checked before indexing because operator[] on a const json array does not check
    // bounds. On failure the cells read so far stay in out.
    if (!j.is_array() || j.size() != 8) return false;
    for (int r = 0; r < 8; ++r) {
        const json &row = j[r];
        if (!row.is_array() || row.size() != 8) return false;
        for (int c = 0; c < 8; ++c) {
            if (!ok(row[c])) return false;
            out[r][c] = row[c].get<T>();
        }
    }
    return true;
}

constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

} // namespace

json goalToJson(const Goal &gl) {
    json j = {{"kind", goalKindName(gl.kind)}, {"need", gl.need}, {"have", gl.have}};
    if (gl.kind == GoalKind::Color) j["color"] = gl.color;
    return j;
}

json goalsToJson(std::span<const Goal> goals) {
    json out = json::array();
    for (const Goal &gl : goals) out.push_back(goalToJson(gl));
    return out;
}

json levelToJson(const Level &lv) {
    return {{"n", lv.n},
            {"size", lv.size},
            {"colors", lv.colors},
            {"moves", lv.moves},
            {"mask", gridToJson(lv.mask)},
            {"ice", gridToJson(lv.ice)},
            {"lock", gridToJson(lv.lock)},
            {"goals", goalsToJson(lv.goals)},
            {"stars", lv.stars},
            {"seed", lv.seed}};
}

json phaseToJson(const Phase &ph) {
    auto sp = [](Special s) { return static_cast<int>(s); };
    // Starting as arrays makes a list without events print as []; a default json would print null.
    json pop = json::array(), beams = json::array(), made = json::array(), fall = json::array(), spawn = json::array(),
         ice = json::array(), locks = json::array();
    for (const auto &e : ph.pop)
        pop.push_back({{"r", e.r}, {"c", e.c}, {"color", e.color}, {"sp", sp(e.sp)}, {"by", sp(e.by)}});
    for (const auto &e : ph.beams) beams.push_back({{"r", e.r}, {"c", e.c}, {"sp", sp(e.sp)}});
    for (const auto &e : ph.made)
        made.push_back({{"r", e.r}, {"c", e.c}, {"sp", sp(e.sp)}, {"color", e.color}, {"id", e.id}});
    for (const auto &e : ph.fall) fall.push_back({{"id", e.id}, {"from", e.from}, {"to", e.to}, {"c", e.c}});
    for (const auto &e : ph.spawn)
        spawn.push_back({{"id", e.id}, {"r", e.r}, {"c", e.c}, {"color", e.color}, {"drop", e.drop}});
    for (const auto &e : ph.ice) ice.push_back({{"r", e.r}, {"c", e.c}});
    for (const auto &e : ph.locks) locks.push_back({{"r", e.r}, {"c", e.c}});
    return {{"chain", ph.chain}, {"score", ph.score}, {"pop", pop}, {"beams", beams}, {"made", made},
            {"fall", fall},      {"spawn", spawn},    {"ice", ice}, {"locks", locks}};
}

// Holes are written like other cells, so grid[r][c] in the JSON is b.g[r][c].
json cellsToJson(const Board &b) {
    json grid = json::array();
    for (const auto &row : b.g) {
        json cells = json::array();
        for (const Cell &x : row)
            cells.push_back({{"c", x.c},
                             {"sp", static_cast<int>(x.sp)},
                             {"ice", x.ice},
                             {"lock", x.lock},
                             {"hole", x.hole},
                             {"id", x.id}});
        grid.push_back(cells);
    }
    return grid;
}

json boardToJson(const Board &b) {
    return {{"grid", cellsToJson(b)}, {"moves", b.moves},   {"score", b.score}, {"goals", goalsToJson(b.goals)},
            {"won", b.won()},         {"stars", b.stars()}, {"nid", b.nid}};
}

// On false, out may be half filled, since the grids and stars are written as they are checked, so
// the caller should drop it. On success error is left alone.
bool levelFromJson(const json &j, Level &out, std::string &error) {
    auto fail = [&](const char *what) {
        error = what;
        return false;
    };
    if (!j.is_object()) return fail("level is not an object");
    // Gives null for a missing key, so each check below tests the pointer before the value.
    auto field = [&](const char *name) -> const json * {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    const json *n = field("n"), *size = field("size"), *colors = field("colors"), *moves = field("moves"),
               *mask = field("mask"), *ice = field("ice"), *lock = field("lock"), *goals = field("goals"),
               *stars = field("stars"), *seed = field("seed");
    if (!n || !isInt(*n, 1, kIntMax)) return fail("level.n must be an integer of at least 1");
    if (!size || !isInt(*size, 1, 8)) return fail("level.size must be an integer from 1 to 8");
    // Fewer than three colours could never fill a board without lines.
    if (!colors || !isInt(*colors, 3, 6)) return fail("level.colors must be an integer from 3 to 6");
    if (!moves || !isInt(*moves, 0, 100000)) return fail("level.moves must be an integer from 0 to 100000");
    if (!seed || !isInt(*seed, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()))
        return fail("level.seed must be an integer");
    auto isBool = [](const json &v) { return v.is_boolean(); };
    auto isIce = [](const json &v) { return isInt(v, 0, 2); };
    if (!mask || !readGrid(*mask, out.mask, isBool)) return fail("level.mask must be 8 lists of 8 booleans");
    if (!ice || !readGrid(*ice, out.ice, isIce)) return fail("level.ice must be 8 lists of 8 integers from 0 to 2");
    if (!lock || !readGrid(*lock, out.lock, isBool)) return fail("level.lock must be 8 lists of 8 booleans");
    if (!stars || !stars->is_array() || stars->size() != 3) return fail("level.stars must be 3 integers");
    for (int i = 0; i < 3; ++i) {
        if (!isInt((*stars)[i], kIntMin, kIntMax)) return fail("level.stars must be 3 integers");
        out.stars[i] = (*stars)[i].get<int>();
    }
    // These values have passed their range checks, so narrowing to int loses nothing.
    out.n = n->get<int>();
    out.size = size->get<int>();
    // Must be set before the goals are read, since goal.color is checked against it: with 4
    // colours, 0 to 3 pass.
    out.colors = colors->get<int>();
    out.moves = moves->get<int>();
    // isInt has held an unsigned seed to the int64_t maximum, so the cast keeps its value.
    out.seed = seed->is_number_unsigned() ? static_cast<int64_t>(seed->get<uint64_t>()) : seed->get<int64_t>();

    if (!goals || !goals->is_array() || goals->empty() || goals->size() > static_cast<size_t>(kMaxGoals))
        return fail("level.goals must be a list of 1 to 6 goals");
    // out may come in with goals from an earlier use, and push_back would add to them.
    out.goals.clear();
    for (const json &gj : *goals) {
        if (!gj.is_object()) return fail("a goal is not an object");
        auto kindIt = gj.find("kind");
        // A missing or non-string kind becomes nullopt here; get on another type would throw.
        auto kind =
            kindIt != gj.end() && kindIt->is_string() ? parseGoalKind(kindIt->get<std::string>()) : std::nullopt;
        if (!kind) return fail("goal.kind must be \"score\", \"ice\", \"lock\" or \"color\"");
        Goal gl;
        gl.kind = *kind;
        auto needIt = gj.find("need");
        if (needIt == gj.end() || !isInt(*needIt, 0, kIntMax)) return fail("goal.need must be a non-negative integer");
        gl.need = needIt->get<int>();
        // A color on another kind of goal is ignored, even a malformed one.
        if (gl.kind == GoalKind::Color) {
            auto colorIt = gj.find("color");
            if (colorIt == gj.end() || !isInt(*colorIt, 0, out.colors - 1))
                return fail("goal.color must be a colour index of the level");
            gl.color = colorIt->get<int>();
        }
        out.goals.push_back(gl);
    }
    return true;
}

} // namespace glintara
