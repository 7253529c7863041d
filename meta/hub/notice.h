#pragma once
#include <string>
#include <string_view>

namespace nimbra {

// The full-window notice shown while an update installs.
std::string noticeHtml(std::string_view text);
// The toast that replaces the notice when the install failed, so the game is usable again.
std::string updateFailedText(std::string_view title);

} // namespace nimbra
