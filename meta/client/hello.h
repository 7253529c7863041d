#pragma once
#include <string>
#include <string_view>

#include "base/ports/http.h"
#include "base/ports/storage.h"
#include "meta/client/platform.h"
#include "meta/day_key.h"

namespace nimbra {

struct HelloPage {
    std::string game;
    Platform platform = Platform::Web;
    std::string base;
    bool debug = false;         // the meta layer's debug mode
    bool automation = false;    // the page is driven by automation (navigator.webdriver)
    bool onServiceHost = false; // web build: served from the game service's own host
};

// The daily usage hello: at most once per UTC day per game, the date stored before the request,
// which nobody waits for. Every failure is ignored.
void sendHello(glintara::Http &http, glintara::Storage &storage, const HelloPage &page, Instant now);

} // namespace nimbra
