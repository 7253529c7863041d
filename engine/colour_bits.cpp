#include "engine/colour_bits.h"

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace glintara {

namespace {

// The positions whose byte equals k.
Bits equalTo(const uint8_t (&v)[64], uint8_t k) {
#ifdef __SSE2__
    const __m128i key = _mm_set1_epi8(static_cast<char>(k));
    Bits out = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i *>(v + 16 * i));
        out |= Bits{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lane, key)))} << (16 * i);
    }
    return out;
#else
    Bits out = 0;
    for (int i = 0; i < 64; ++i) out |= Bits{v[i] == k} << i;
    return out;
#endif
}

// One byte per position first: its colour (0xFF when nothing can match) and, for a cell a
// swap may move, its special kind + 1 (0 otherwise). The bit sets come from rows of bytes.
#ifdef __SSE2__
// Reads the grid four cells (twelve 32-bit words) at a time: word 0 of a cell holds c, sp,
// ice and lock, word 1 holds hole.
static_assert(offsetof(Cell, c) == 0 && offsetof(Cell, sp) == 1 && offsetof(Cell, lock) == 3 &&
              offsetof(Cell, hole) == 4 && sizeof(Cell) == 12);

void gatherBytes(const Grid8<Cell> &g, uint8_t (&colourOf)[64], uint8_t (&moveOf)[64], int &top) {
    const float *words = reinterpret_cast<const float *>(g[0].data());
    const __m128i low = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    __m128i highest = zero;
    for (int block = 0; block < 4; ++block) {
        __m128i first[4], hole[4];
        for (int q = 0; q < 4; ++q) {
            const float *w = words + 48 * block + 12 * q;
            const __m128 x0 = _mm_loadu_ps(w), x1 = _mm_loadu_ps(w + 4), x2 = _mm_loadu_ps(w + 8);
            const __m128 t = _mm_shuffle_ps(x1, x2, _MM_SHUFFLE(1, 1, 2, 2)); // w6 w6 w9 w9
            first[q] = _mm_castps_si128(_mm_shuffle_ps(x0, t, _MM_SHUFFLE(2, 0, 3, 0)));
            const __m128 s = _mm_shuffle_ps(x0, x1, _MM_SHUFFLE(0, 0, 1, 1)); // w1 w1 w4 w4
            const __m128 v = _mm_shuffle_ps(x1, x2, _MM_SHUFFLE(2, 2, 3, 3)); // w7 w7 w10 w10
            hole[q] = _mm_castps_si128(_mm_shuffle_ps(s, v, _MM_SHUFFLE(2, 0, 2, 0)));
        }
        auto bytes = [&](auto part) {
            const __m128i a = _mm_packs_epi32(part(first[0], hole[0]), part(first[1], hole[1]));
            const __m128i b = _mm_packs_epi32(part(first[2], hole[2]), part(first[3], hole[3]));
            return _mm_packus_epi16(a, b);
        };
        const __m128i colour = bytes([&](__m128i f, __m128i) { return _mm_and_si128(f, low); });
        const __m128i sp = bytes([&](__m128i f, __m128i) { return _mm_and_si128(_mm_srli_epi32(f, 8), low); });
        const __m128i lock = bytes([&](__m128i f, __m128i) { return _mm_srli_epi32(f, 24); });
        const __m128i holes = bytes([&](__m128i, __m128i h) { return _mm_and_si128(h, low); });
        // Holes and negative colours match nothing.
        const __m128i none = _mm_or_si128(_mm_cmpgt_epi8(holes, zero), _mm_cmplt_epi8(colour, zero));
        const __m128i keep = _mm_andnot_si128(_mm_or_si128(none, _mm_cmpgt_epi8(lock, zero)), _mm_set1_epi8(-1));
        const __m128i c = _mm_or_si128(colour, none);
        highest = _mm_max_epu8(highest, _mm_andnot_si128(none, colour));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(colourOf + 16 * block), c);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(moveOf + 16 * block), _mm_and_si128(_mm_add_epi8(sp, one), keep));
    }
    // Fold the sixteen lanes onto the first: halves, quarters, eighths, sixteenths.
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 8));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 4));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 2));
    highest = _mm_max_epu8(highest, _mm_srli_si128(highest, 1));
    top = _mm_cvtsi128_si32(highest) & 0xFF;
}
#else
void gatherBytes(const Grid8<Cell> &g, uint8_t (&colourOf)[64], uint8_t (&moveOf)[64], int &top) {
    top = 0;
    const Cell *cells = g[0].data();
    for (int i = 0; i < 64; ++i) {
        const Cell &x = cells[i];
        const bool filled = !x.hole && x.c >= 0;
        if (filled && x.c > top) top = x.c;
        colourOf[i] = filled ? static_cast<uint8_t>(x.c) : 0xFF;
        moveOf[i] = filled && !x.lock ? static_cast<uint8_t>(static_cast<uint8_t>(x.sp) + 1) : 0;
    }
}
#endif

} // namespace

void ColourBits::load(const Grid8<Cell> &g) {
    uint8_t colourOf[64], moveOf[64];
    int top = 0; // the highest colour on the grid
    gatherBytes(g, colourOf, moveOf, top);
    // Only the colours up to the highest get a set, so every later loop skips the rest.
    slots = top >= 8 ? 8 : top + 1;
    for (int k = 0; k < slots; ++k) of[k] = equalTo(colourOf, static_cast<uint8_t>(k));
    movable = ~equalTo(moveOf, 0);
    rainbow = equalTo(moveOf, static_cast<uint8_t>(Special::Color) + 1);
    special = movable & ~equalTo(moveOf, static_cast<uint8_t>(Special::None) + 1);
    if (top < 8) return;
    // Colours beyond 7 only come from hand-made grids: each gets a slot of its own.
    for (int i = 0; i < 64; ++i) {
        if (colourOf[i] == 0xFF || colourOf[i] < 8) continue;
        int slot = 8;
        while (slot < slots && colour[slot] != colourOf[i]) ++slot;
        if (slot == slots) colour[slot] = colourOf[i], of[slot] = 0, ++slots;
        of[slot] |= Bits{1} << i;
    }
}

void ColourBits::exchange(int p, int q) {
    const Bits both = (Bits{1} << p) | (Bits{1} << q);
    auto flip = [&](Bits &m) {
        if (((m >> p) ^ (m >> q)) & 1) m ^= both;
    };
    for (int k = 0; k < slots; ++k) flip(of[k]);
    flip(special);
    flip(rainbow);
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
