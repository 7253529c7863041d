#pragma once
#include <functional>
#include <string>

namespace glintara {

// A click anywhere in the page as the meta layer sees it. The page finds the nearest element
// carrying data-nm, from the target outwards, and skips it when it is disabled.
struct PageClick {
    std::string action;   // its data-nm, empty when there is none
    std::string arg;      // its data-arg
    bool onLayer = false; // the target is the meta panel layer itself (its dimmed backdrop)
};

// A key press as it starts, before the game's own keyboard handling sees it.
struct KeyPress {
    std::string key;        // "Escape", "Enter", "a", ...
    bool inLayer = false;   // the target lies inside the meta panel layer
    bool textInput = false; // the target is a text input
};

// Page-wide events the meta layer listens to, since its buttons may sit in the game's own cards.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    virtual void onClick(std::function<void(const PageClick &)> handler) = 0;
    // After elements were added or removed anywhere below the page body.
    virtual void onBodyChange(std::function<void()> handler) = 0;
    // The handler answers true to stop the key there (it never reaches the game).
    virtual void onKey(std::function<bool(const KeyPress &)> handler) = 0;
    // When the page becomes hidden (tab switched, window minimised, page closing).
    virtual void onHidden(std::function<void()> handler) = 0;
};

} // namespace glintara
