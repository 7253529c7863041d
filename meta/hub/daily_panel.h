#pragma once
#include <cstdint>
#include <string>

namespace nimbra {

// The daily gift panel: the seven days, today's gift to claim or the word that it was claimed.
// `step` is the wallet's next gift row, `ready` whether today's gift is still to be claimed.
std::string dailyPanelHtml(std::int64_t gems, bool ready, std::int64_t step);

} // namespace nimbra
