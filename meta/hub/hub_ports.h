#pragma once
#include <functional>

#include "base/ports/bundle_updater.h"
#include "base/ports/clipboard.h"
#include "base/ports/clock.h"
#include "base/ports/elements.h"
#include "base/ports/host_updater.h"
#include "base/ports/http.h"
#include "base/ports/opener.h"
#include "base/ports/page.h"
#include "base/ports/page_events.h"
#include "base/ports/paint_marks.h"
#include "base/ports/secure_random.h"
#include "base/ports/share_sheet.h"
#include "base/ports/storage.h"
#include "meta/day_key.h"
#include "meta/draw/effects_overlay.h"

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
