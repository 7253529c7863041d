// The URL opener: hands outside addresses to the desktop's default handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "src/bridge.h"

namespace glintara {

// Only "mailto:*", "tel:*", "http://*" and "https://*", exactly as written,
// with no control characters anywhere.
bool urlAllowed(std::string_view url);

// Opens an address with the system's default handler without waiting for it;
// `done` gets an empty text on success, else the system's error.
using UrlLauncher = std::function<void(const std::string &url, std::function<void(const std::string &error)> done)>;

// The `open_url` command, arguments {"url": text}.
Command openUrlCommand(UrlLauncher launch);

} // namespace glintara
