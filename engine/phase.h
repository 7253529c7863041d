#pragma once
#include <vector>

#include "engine/cell.h"

namespace glintara {

// One step of a resolved turn, for the renderer to play back. Lists are in
// the order things happened.
struct Phase {
    struct Pop {
        int r, c, color;
        Special sp, by;
        friend bool operator==(const Pop &, const Pop &) = default;
    };
    struct Beam {
        int r, c;
        Special sp;
        friend bool operator==(const Beam &, const Beam &) = default;
    };
    struct Made {
        int r, c;
        Special sp;
        int color, id;
        friend bool operator==(const Made &, const Made &) = default;
    };
    struct Fall {
        int id, from, to, c;
        friend bool operator==(const Fall &, const Fall &) = default;
    };
    struct Spawn {
        int id, r, c, color, drop;
        friend bool operator==(const Spawn &, const Spawn &) = default;
    };
    struct At {
        int r, c;
        friend bool operator==(const At &, const At &) = default;
    };

    int chain = 1;
    int score = 0;
    std::vector<Pop> pop;
    std::vector<Beam> beams;
    std::vector<Made> made;
    std::vector<Fall> fall;
    std::vector<Spawn> spawn;
    std::vector<At> ice;
    std::vector<At> locks;
    // Set on a swap's last phase when the board then reshuffled itself for want of a
    // legal move: the grid no longer shows where the phases left the pieces.
    bool shuffled = false;
    friend bool operator==(const Phase &, const Phase &) = default;
};

inline Phase newPhase(int chain) {
    Phase p;
    p.chain = chain;
    return p;
}

} // namespace glintara
