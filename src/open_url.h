// The URL opener: hands outside addresses to the desktop's default handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/bridge.h"

namespace glintara {

// Addresses the desktop's handlers may open: "tel:*"; "mailto:*" with no
// fields but subject and body; "https://*" below one of `webAddresses` (the
// build's own origins or page folders). Never over kMaxOpenUrl bytes, never a
// control or direction-control character, not even percent-encoded.
inline constexpr size_t kMaxOpenUrl = 2048;
bool urlAllowed(std::string_view url, const std::vector<std::string> &webAddresses);

// Opens an address with the system's default handler without waiting for it;
// `done` gets an empty text on success, else the system's error.
using UrlLauncher = std::function<void(const std::string &url, std::function<void(const std::string &error)> done)>;

// The `open_url` command, arguments {"url": text}.
Command openUrlCommand(UrlLauncher launch, std::vector<std::string> webAddresses);

} // namespace glintara
