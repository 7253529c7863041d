#include "engine/colour_bits.h"

namespace glintara {

ColourBits::ColourBits(const Grid8<Cell> &g) {
    for (int k = 0; k < 8; ++k) of[k] = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const Cell &x = g[r][c];
            if (x.hole || x.c < 0) continue;
            const Bits bit = Bits{1} << (r * kSide + c);
            int slot = x.c;
            if (slot >= 8) {
                slot = 8;
                while (slot < slots && colour[slot] != x.c) ++slot;
                if (slot == slots) colour[slot] = x.c, of[slot] = 0, ++slots;
            }
            of[slot] |= bit;
            if (x.lock) continue;
            movable |= bit;
            if (x.sp != Special::None) special |= bit;
            if (x.sp == Special::Color) rainbow |= bit;
        }
}

Bits ColourBits::rowLineStarts() const {
    Bits out = 0;
    for (int k = 0; k < slots; ++k) {
        const Bits m = of[k], e = eastOf(m);
        out |= m & e & eastOf(e);
    }
    return out;
}

Bits ColourBits::columnLineStarts() const {
    Bits out = 0;
    for (int k = 0; k < slots; ++k) {
        const Bits m = of[k], s = southOf(m);
        out |= m & s & southOf(s);
    }
    return out;
}

} // namespace glintara
