/*
 * Sends the player out of the page, to a share target or to another game, in the way each platform
 * allows. A share copies first, and everything after that runs in the copy's callback. The opening
 * calls report failure, and plain navigation is the fallback.
 */
#include "meta/hub/outbound.h"

#include "meta/hub/text_format.h"

namespace nimbra {

Outbound::Outbound(const HubSettings &settings, glintara::Clipboard &clipboard, glintara::ShareSheet &sheet,
                   glintara::Opener &opener, std::function<void(std::string_view)> toast)
    : settings_(settings), clipboard_(clipboard), sheet_(sheet), opener_(opener), toast_(std::move(toast)) {}

void Outbound::share(std::string_view text, std::string_view game, std::string_view title) {
    std::string address = gamePage(settings_, game);
    std::string full = std::string(text) + " " + address;
    // Owns copies of the strings, because the callback may run after the caller's views have gone.
    // The copy's result is ignored, so sharing goes on either way.
    auto afterCopy = [this, text = std::string(text), title = std::string(title), address, full](bool) {
        if (settings_.platform == Platform::Web && sheet_.available()) {
            sheet_.share(title, text, address, [this, full](glintara::ShareResult result) {
                if (result == glintara::ShareResult::Failed) messagingLink(full);
            });
            return;
        }
        messagingLink(full);
    };
    // Without a clipboard the same continuation is called directly.
    if (clipboard_.available()) clipboard_.writeText(full, afterCopy);
    else afterCopy(false);
}

void Outbound::messagingLink(const std::string &full) {
    open_(settings_.shareLink + encodeUriComponent(full));
    toast_(kLinkCopiedToast);
}

void Outbound::openGame(std::string_view id) {
    std::string page = gamePage(settings_, id);
    if (settings_.platform == Platform::Web) opener_.navigate(page);
    else open_(page);
}

void Outbound::open_(std::string_view address) {
    std::string url(address);
    switch (settings_.platform) {
    case Platform::Desktop:
        opener_.hostOpen(url, [this, url](bool ok) {
            if (!ok) opener_.navigate(url);
        });
        return;
    case Platform::Android: opener_.navigate(url); return;
    case Platform::Web:
        // When no window opens, the current page goes to the address instead.
        if (!opener_.openWindow(url)) opener_.navigate(url);
        return;
    }
}

std::vector<std::string> openablePrefixes(const HubSettings &settings) {
    // The added slash keeps a longer name that merely begins with the site's text from matching.
    return {settings.site + "/", settings.shareLink};
}

} // namespace nimbra
