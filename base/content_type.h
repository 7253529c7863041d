// How served files are labelled: the host, the service and the page tests agree on it.
#pragma once

#include <string>
#include <string_view>

namespace glintara {

// The lower-case extension of the last path segment, or empty text.
std::string lowerExtension(std::string_view path);

// By extension for text kinds and fonts, by the leading bytes for other
// binaries, "application/octet-stream" otherwise.
std::string contentType(std::string_view path, std::string_view content);

} // namespace glintara
