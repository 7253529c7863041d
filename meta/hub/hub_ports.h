#pragma once
#include <functional>

#include "game/ports/bundle_updater.h"
#include "game/ports/clipboard.h"
#include "game/ports/clock.h"
#include "game/ports/elements.h"
#include "game/ports/host_updater.h"
#include "game/ports/http.h"
#include "game/ports/opener.h"
#include "game/ports/page.h"
#include "game/ports/page_events.h"
#include "game/ports/paint_marks.h"
#include "game/ports/secure_random.h"
#include "game/ports/share_sheet.h"
#include "game/ports/storage.h"
#include "meta/day_key.h"
#include "meta/effects_overlay.h"

namespace nimbra {

// Everything the hub talks to; the page supplies browser adapters, tests fakes.
struct HubPorts {
    glintara::Page &page;
    glintara::Elements &elements;
    glintara::PageEvents &events;
    glintara::PaintMarks &marks;
    glintara::Clock &clock;
    glintara::Storage &storage;
    glintara::SecureRandom &secureRandom;
    glintara::Clipboard &clipboard;
    glintara::ShareSheet &shareSheet;
    glintara::Opener &opener;
    std::function<Instant()> now;                 // the wall clock
    OverlayPorts *overlay = nullptr;              // the effects overlay's; none: no overlay is made
    glintara::Http *http = nullptr;               // the game service; none: nothing is sent
    glintara::HostUpdater *hostUpdater = nullptr; // the desktop build's updater
    glintara::BundleUpdater *bundles = nullptr;   // the mobile shell's bundle updater, when it has one
};

} // namespace nimbra
