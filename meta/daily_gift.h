#pragma once
#include <array>
#include <cstdint>

#include "meta/reward.h"

namespace nimbra {

// The seven days of the gift cycle, in gems.
constexpr std::array<std::int64_t, 7> kDailyGems = {10, 15, 20, 25, 30, 40, 60};

// The gift of a cycle step; any step, even a stored negative one, lands on a row.
Reward dailyGift(std::int64_t step);

} // namespace nimbra
