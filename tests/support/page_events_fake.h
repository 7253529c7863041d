#pragma once
#include <string>

#include "base/ports/page_events.h"

namespace glintara {

// Holds the handlers, so a test can click, press keys, change the body and hide the page.
class FakePageEvents : public PageEvents {
public:
    std::function<void(const PageClick &)> clickHandler;
    std::function<void()> bodyHandler, hiddenHandler;
    std::function<bool(const KeyPress &)> keyHandler;

    void onClick(std::function<void(const PageClick &)> h) override { clickHandler = std::move(h); }
    void onBodyChange(std::function<void()> h) override { bodyHandler = std::move(h); }
    void onKey(std::function<bool(const KeyPress &)> h) override { keyHandler = std::move(h); }
    void onHidden(std::function<void()> h) override { hiddenHandler = std::move(h); }

    void click(std::string action, std::string arg = "") {
        if (clickHandler) clickHandler({std::move(action), std::move(arg), false});
    }
    void clickLayer() {
        if (clickHandler) clickHandler({"", "", true});
    }
    void bodyChanged() {
        if (bodyHandler) bodyHandler();
    }
    // Whether the key stopped at the meta layer.
    bool key(std::string name, bool inLayer = false, bool textInput = false) {
        return keyHandler && keyHandler({std::move(name), inLayer, textInput});
    }
    void hide() {
        if (hiddenHandler) hiddenHandler();
    }
};

} // namespace glintara
