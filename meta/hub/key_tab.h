#pragma once
#include <optional>
#include <string>

namespace nimbra {

// The shop's key tab: the key (its display form while the key is on), or the offer of one,
// then the field for a key from another device.
std::string keyTabHtml(const std::optional<std::string> &shownKey);

} // namespace nimbra
