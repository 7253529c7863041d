#pragma once
#include <functional>
#include <string_view>

namespace glintara {

// Ways to leave the page for another address: the desktop host's open-URL command, a new
// browsing context, or the page itself.
class Opener {
public:
    virtual ~Opener() = default;
    // The host's command; `done` gets false when the host refused or has no such command.
    virtual void hostOpen(std::string_view url, std::function<void(bool ok)> done) = 0;
    // A new browsing context without an opener; false when the platform refused it.
    virtual bool openWindow(std::string_view url) = 0;
    virtual void navigate(std::string_view url) = 0;
};

} // namespace glintara
