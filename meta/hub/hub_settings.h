#pragma once
#include <string>
#include <vector>

#include "meta/client/platform.h"
#include "meta/hub/siblings.h"

namespace nimbra {

// Build settings of the hub, next to the game service's address.
struct HubSettings {
    std::string site = "https://nimbra.example";    // the public site; a game's page is <site>/<game>/
    std::string shareLink = "https://wa.me/?text="; // the messaging share link; the text is appended encoded
    Platform platform = Platform::Web;              // detectPlatform
    std::string serviceBase;                        // the game service; empty: the page's own origin
    std::vector<Sibling> siblings = siblingGames();
    bool updateCheck = true;     // a build may leave the update check out
    double updateDelayMs = 2500; // after start
    double syncDelayMs = 1200;   // the start-up sync, when the key is on
};

// The public page of a game of the maker: "<site>/<id>/".
std::string gamePage(const HubSettings &settings, std::string_view id);

} // namespace nimbra
