#pragma once
#include "base/ports/page_events.h"

namespace glintara::web {

// The meta layer's page-wide listeners: clicks on data-nm buttons, changes below the body,
// key presses before the game sees them (and Tab kept inside an open panel layer), the page
// becoming hidden. One per page.
class WebPageEvents : public PageEvents {
public:
    WebPageEvents();
    void onClick(std::function<void(const PageClick &)> handler) override;
    void onBodyChange(std::function<void()> handler) override;
    void onKey(std::function<bool(const KeyPress &)> handler) override;
    void onHidden(std::function<void()> handler) override;
};

} // namespace glintara::web
