// Names the page and the desktop host must agree on. Header-only so the page's
// own C++ (compiled to WebAssembly) can include it as well.
#pragma once

#include <string_view>

namespace glintara::host_names {

// The private origin the host serves the embedded front-end from.
inline constexpr std::string_view kScheme = "glintara";
inline constexpr std::string_view kHost = "glintara.localhost";
inline constexpr std::string_view kOrigin = "glintara://glintara.localhost";
inline constexpr std::string_view kEntryUrl = "glintara://glintara.localhost/";

// The global object the host places in every page before any page script.
// Its presence tells the page it runs inside the desktop host.
inline constexpr std::string_view kBridgeGlobal = "__GLINTARA_HOST__";

// Commands the page may invoke, addressed as "<component>|<name>".
inline constexpr std::string_view kOpenUrl = "opener|open_url";
inline constexpr std::string_view kUpdateCheck = "updater|check";
inline constexpr std::string_view kUpdateDownloadAndInstall = "updater|download_and_install";
inline constexpr std::string_view kUpdateDownload = "updater|download";
inline constexpr std::string_view kUpdateInstall = "updater|install";

} // namespace glintara::host_names
