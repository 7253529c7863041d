#pragma once
#include <vector>

#include "cell.h"

namespace glintara {

// One step of a resolved turn, for the renderer to play back. Lists are in
// the order things happened.
struct Phase {
    struct Pop { int r, c, color; Special sp, by; };
    struct Beam { int r, c; Special sp; };
    struct Made { int r, c; Special sp; int color, id; };
    struct Fall { int id, from, to, c; };
    struct Spawn { int id, r, c, color, drop; };
    struct At { int r, c; };

    int chain = 1;
    int score = 0;
    std::vector<Pop> pop;
    std::vector<Beam> beams;
    std::vector<Made> made;
    std::vector<Fall> fall;
    std::vector<Spawn> spawn;
    std::vector<At> ice;
    std::vector<At> locks;
};

inline Phase newPhase(int chain) {
    Phase p;
    p.chain = chain;
    return p;
}

} // namespace glintara
