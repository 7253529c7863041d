/*
 * Runs a whole MetaHub on fakes for the page, the network, storage, time and randomness, so that
 * tests can drive it and look at what it did. A test creates a Hub for a day, may fill `routes`
 * and the fakes, and calls start(), which builds the hub from ports() and initialises it with
 * hooks that write into `applied`, `opens` and `closes`. The accessors at the end read the wallet
 * and the markup back from the hub and the page. Those that go through the hub need start() first.
 */
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "meta/catalogue.h"
#include "meta/day_key.h"
#include "generated/version.h"
#include "meta/hub/meta_hub.h"
#include "tests/support/clipboard_fake.h"
#include "tests/support/clock_fake.h"
#include "tests/support/elements_fake.h"
#include "tests/support/http_fake.h"
#include "tests/support/opener_fake.h"
#include "tests/support/page_events_fake.h"
#include "tests/support/page_fake.h"
#include "tests/support/paint_marks_fake.h"
#include "tests/support/share_sheet_fake.h"
#include "tests/support/storage_fake.h"
#include "tests/support/updater_fakes.h"

namespace nimbra {

// The result is dereferenced unchecked, so `day` must be a date localNoon accepts, such as
// "2026-12-15".
inline Instant noon(const char *day) { return *localNoon(day); }

// "/api/sync" of "https://games.example/api/sync" or of "/api/sync".
inline std::string pathOf(const std::string &url) {
    // The search for the path starts after "://". An address with no path finds no slash, and
    // min() turns that into the end of the string, giving "" where substr would otherwise throw.
    std::size_t scheme = url.find("://");
    return scheme == std::string::npos ? url : url.substr(std::min(url.size(), url.find('/', scheme + 3)));
}

// Bytes 0, 1, 2, ... so keys are predictable.
class CountingSecureRandom : public glintara::SecureRandom {
public:
    // Carries on from one fill to the next: two fills of 16 bytes give 0 to 15 and then 16 to 31.
    // It wraps to 0 after 255.
    std::uint8_t next = 0;
    void fill(std::span<std::uint8_t> bytes) override {
        for (auto &b : bytes) b = next++;
    }
};

// The hub on fakes, as this game starts it, on a day of the test's choosing.
struct Hub {
    glintara::FakePage page;
    glintara::FakeElements elements;
    glintara::FakePageEvents events;
    glintara::FakePaintMarks marks;
    glintara::FakeClock clock;
    glintara::FakeStorage storage;
    CountingSecureRandom secure;
    glintara::FakeClipboard clipboard;
    glintara::FakeShareSheet sheet;
    glintara::FakeOpener opener;
    glintara::FakeHttp http;
    glintara::FakeHostUpdater hostUpdater;
    glintara::FakeBundleUpdater bundles;
    // The game service's answers by path ("/api/sync"); a path without one fails as if offline.
    std::map<std::string, glintara::HttpResponse> routes;
    // Read through a lambda on each call, so a test can change the day while the hub runs.
    // Advancing `clock` does not move it.
    Instant today;
    std::vector<std::string> applied; // "slot=deep/accent" or "slot=none"
    int closes = 0, opens = 0;
    // Declared last so that it is destroyed first, while the fakes its ports point to still exist.
    std::optional<MetaHub> hub;

    explicit Hub(const char *day = "2026-12-15") : today(noon(day)) {
        // The lambda captures `this`, so a Hub must stay where it was built. Routes are looked up
        // per request and may change during a test.
        http.serve = [this](const glintara::HttpRequest &request) {
            auto route = routes.find(pathOf(request.url));
            return route == routes.end() ? glintara::HttpResponse{} : route->second;
        };
    }
    HubPorts ports(OverlayPorts *overlay = nullptr) {
        return HubPorts{page,
                        elements,
                        events,
                        marks,
                        clock,
                        storage,
                        secure,
                        clipboard,
                        sheet,
                        opener,
                        [this] { return today; },
                        overlay,
                        &http,
                        &hostUpdater,
                        &bundles};
    }

    // A second call destroys the earlier hub and builds a new one on the same fakes, so storage,
    // counters and `applied` carry over; references from the first call are then dead.
    MetaHub &start(HubSettings settings = {}) {
        hub.emplace(ports(), std::move(settings));
        glintara::MetaHooks h;
        h.game = "glintara";
        h.title = "glintara";
        h.version = std::string(glintara::kVersion);
        h.slots = gameSlots();
        h.apply = [this](std::string_view slot, const std::optional<glintara::LookItem> &item) {
            applied.push_back(std::string(slot) + "=" + (item ? item->deep + "/" + item->accent : "none"));
        };
        h.onOpen = [this] { ++opens; };
        h.onClose = [this] { ++closes; };
        hub->init(std::move(h));
        clock.advance(0); // the tasks the start queues for at once, as the page runs them next
        return *hub;
    }
    MetaHub *operator->() { return &*hub; }

    const WalletRecord &wallet() const { return hub->store()->s; }
    std::string layer() const { return page.markup.count("nm") ? page.markup.at("nm") : ""; }
    bool layerHas(std::string_view text) const { return layer().find(text) != std::string::npos; }
    // The toasts on screen, oldest first, as their texts.
    std::vector<std::string> toasts() const {
        // The page fake only logs what was appended and removed, so the toasts on screen are those
        // appended to nm-toasts whose id is not in the removed list.
        std::vector<std::string> out;
        for (const auto &added : elements.appended) {
            if (added.parent != "nm-toasts") continue;
            std::size_t idStart = added.markup.find("id=\"") + 4;
            std::string id = added.markup.substr(idStart, added.markup.find('"', idStart) - idStart);
            if (std::find(page.removed.begin(), page.removed.end(), id) != page.removed.end()) continue;
            // The text runs from the end of the opening tag to the last closing div, so markup
            // nested inside a toast is kept.
            std::size_t textStart = added.markup.find('>') + 1;
            out.push_back(added.markup.substr(textStart, added.markup.rfind("</div>") - textStart));
        }
        return out;
    }
    std::string lastToast() const {
        auto all = toasts();
        return all.empty() ? "" : all.back();
    }
};

} // namespace nimbra
