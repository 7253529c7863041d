/*
 * Wraps any step onto the table: -1 gives row 6, 60 gems.
 */
#include "meta/daily_gift.h"

namespace nimbra {

Reward dailyGift(std::int64_t step) {
    constexpr std::int64_t rows = kDailyGems.size();
    return Reward::gems(kDailyGems[static_cast<size_t>((step % rows + rows) % rows)]);
}

} // namespace nimbra
