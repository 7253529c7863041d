#pragma once
#include <string>
#include <vector>

#include "base/ports/opener.h"

namespace glintara {

// Records every address; the host command and new windows succeed unless told otherwise.
class FakeOpener : public Opener {
public:
    bool hostOk = true, windowOk = true;
    std::vector<std::string> hostOpened, windows, navigated;

    void hostOpen(std::string_view url, std::function<void(bool)> done) override {
        hostOpened.emplace_back(url);
        done(hostOk);
    }
    bool openWindow(std::string_view url) override {
        windows.emplace_back(url);
        return windowOk;
    }
    void navigate(std::string_view url) override { navigated.emplace_back(url); }
};

} // namespace glintara
