#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "base/ports/clipboard.h"
#include "base/ports/opener.h"
#include "base/ports/share_sheet.h"
#include "meta/hub/hub_settings.h"

namespace nimbra {

constexpr std::string_view kLinkCopiedToast = "Link copied too, so you can paste it anywhere.";

// Every way the hub leaves the page: a share, another game's page, any address. Every address
// goes through open_, so the desktop host's allow-list need only know the addresses below.
class Outbound {
public:
    Outbound(const HubSettings &settings, glintara::Clipboard &clipboard, glintara::ShareSheet &sheet,
             glintara::Opener &opener, std::function<void(std::string_view)> toast);

    // Clipboard, then the share sheet on the web build, else the messaging link.
    void share(std::string_view text, std::string_view game, std::string_view title);
    void openGame(std::string_view id);
    void open_(std::string_view address);

private:
    const HubSettings &settings_;
    glintara::Clipboard &clipboard_;
    glintara::ShareSheet &sheet_;
    glintara::Opener &opener_;
    std::function<void(std::string_view)> toast_;

    void messagingLink(const std::string &full);
};

// The address prefixes this build may open, for the desktop host's open-URL allow-list.
std::vector<std::string> openablePrefixes(const HubSettings &settings);

} // namespace nimbra
