#pragma once
#include "base/ports/opener.h"

namespace glintara::web {

// The desktop host's open-URL command through its script bridge, a new tab, or the page itself.
class WebOpener : public Opener {
public:
    void hostOpen(std::string_view url, std::function<void(bool ok)> done) override;
    bool openWindow(std::string_view url) override;
    void navigate(std::string_view url) override;
};

} // namespace glintara::web
