/*
 * Works out which lessons a level start owes the player, the line each one says and the cell it
 * points at. coachesAtStart() asks the save about each lesson under its coachName(), so those
 * names are lookup keys, and changing one loses the match with existing saves. Nothing here marks
 * a lesson as seen.
 */
#include "game/shell/coach.h"

namespace glintara {

std::string_view coachName(Coach coach) {
    switch (coach) {
    case Coach::Swap: return "swap";
    case Coach::Ice: return "ice";
    case Coach::Lock: return "lock";
    case Coach::Special: return "special";
    }
    return "";
}

std::string_view coachLine(Coach coach) {
    switch (coach) {
    case Coach::Swap: return "Swap two neighbouring gems to make a line of three";
    case Coach::Ice: return "Ice cracks when you match the gem on it: break it all";
    case Coach::Lock: return "A locked gem cannot move: match it where it stands to open the lock";
    case Coach::Special: return "A special gem! Match it, or swap it, to set it off";
    }
    return "";
}

// Special is not considered here, whatever the level holds.
std::vector<Coach> coachesAtStart(const Level &level, bool daily, const SaveRecord &save) {
    bool ice = false, lock = false;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (level.mask[r][c]) {
                // Only cells inside the mask count, so ice or a lock set outside the board's shape
                // raises no lesson.
                ice = ice || level.ice[r][c] > 0;
                lock = lock || level.lock[r][c];
            }
    std::vector<Coach> due;
    if (!daily && level.n == 1 && !save.coachSeen(coachName(Coach::Swap))) due.push_back(Coach::Swap);
    if (ice && !save.coachSeen(coachName(Coach::Ice))) due.push_back(Coach::Ice);
    if (lock && !save.coachSeen(coachName(Coach::Lock))) due.push_back(Coach::Lock);
    return due;
}

std::optional<Pos> coachCell(const Board &board, Coach coach) {
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            if (!board.in(r, c)) continue;
            const Cell &cell = board.g[r][c];
            // For Swap and Special neither half can hold, so the scan runs out and gives nullopt.
            if ((coach == Coach::Ice && cell.ice > 0) || (coach == Coach::Lock && cell.lock)) return Pos{r, c};
        }
    return std::nullopt;
}

} // namespace glintara
