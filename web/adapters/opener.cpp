#include "web/adapters/opener.h"

#include <emscripten.h>

#include <utility>

#include "base/host_names.h"
#include "web/adapters/pending_calls.h"

namespace glintara::web {
namespace {

PendingCalls<std::function<void(bool)>> pending;

// clang-format off
EM_JS(void, glintara_open_host, (int id, const char *bridge, int bridgeLength, const char *command,
                                 int commandLength, const char *url, int urlLength), {
    var done = function(ok) { _glintara_open_done(id, ok); };
    var host = window[UTF8ToString(bridge, bridgeLength)];
    try {
        host.invoke(UTF8ToString(command, commandLength), { url: UTF8ToString(url, urlLength) })
            .then(function() { done(1); }, function() { done(0); });
    } catch (e) {
        setTimeout(function() { done(0); }, 0); // no bridge, or it refused at once
    }
});

// `noopener` would make open() answer null even when the tab opened, so refusal could not be told:
// the opener is cut right after instead, before the new page runs any script.
EM_JS(int, glintara_open_window, (const char *url, int length), {
    try {
        var w = window.open(UTF8ToString(url, length), '_blank');
        if (!w) return 0;
        try { w.opener = null; } catch (e) {}
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, glintara_open_here, (const char *url, int length), {
    location.href = UTF8ToString(url, length);
});
// clang-format on

int size(std::string_view text) { return static_cast<int>(text.size()); }

} // namespace

void WebOpener::hostOpen(std::string_view url, std::function<void(bool)> done) {
    int id = pending.add(std::move(done));
    std::string_view bridge = host_names::kBridgeGlobal, command = host_names::kOpenUrl;
    glintara_open_host(id, bridge.data(), size(bridge), command.data(), size(command), url.data(), size(url));
}

bool WebOpener::openWindow(std::string_view url) { return glintara_open_window(url.data(), size(url)) != 0; }

void WebOpener::navigate(std::string_view url) { glintara_open_here(url.data(), size(url)); }

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_open_done(int id, int ok) {
    auto done = glintara::web::pending.take(id);
    if (done) done(ok != 0);
}
