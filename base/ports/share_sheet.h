#pragma once
#include <functional>
#include <string_view>

namespace glintara {

// How an offer to the system's share sheet ended; a cancel is the player's choice, not a failure.
enum class ShareResult { Shared, Cancelled, Failed };

// The platform's share sheet, for "Challenge a friend".
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual bool available() = 0;
    virtual void share(std::string_view title, std::string_view text, std::string_view url,
                       std::function<void(ShareResult)> done) = 0;
};

} // namespace glintara
