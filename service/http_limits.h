#pragma once
#include <chrono>
#include <cstddef>

namespace glintara::service {

// What one request may cost before it is refused.
inline constexpr std::size_t kMaxRequestLine = 8 * 1024; // 414 past it
inline constexpr std::size_t kMaxHead = 16 * 1024;       // request line and headers; 431 past it
inline constexpr std::size_t kMaxHeaderLines = 100;      // 431 past it
// The request body is capped by kMaxBody (sync_request.h), counted as it arrives: 413 past it.

// How long a connection may take.
inline constexpr std::chrono::seconds kReadTimeout{10}; // the whole head, then the whole body
inline constexpr std::chrono::seconds kIdleTimeout{30}; // a kept-alive connection between requests
inline constexpr std::chrono::seconds kWriteStall{30};  // an answer that makes no progress
inline constexpr std::chrono::seconds kStopGrace{10};   // answers in flight when the service stops

} // namespace glintara::service
