/*
 * Offers a title, text and link to the browser's share sheet and reports the outcome later through
 * a callback. share() parks the callback in `pending` and passes its id to script, which answers
 * through the exported glintara_share_done.
 */
#include "web/adapters/share_sheet.h"

#include <emscripten.h>

#include <utility>

#include "web/adapters/pending_calls.h"

namespace glintara::web {
namespace {

PendingCalls<std::function<void(ShareResult)>> pending;

// clang-format off
EM_JS(int, glintara_share_available, (), {
    return typeof navigator.share === 'function' ? 1 : 0;
});

// Answers 0 shared, 1 cancelled, 2 failed.
EM_JS(void, glintara_share_offer, (int id, const char *title, int titleLength, const char *text, int textLength,
                                   const char *url, int urlLength), {
    var done = function(result) { _glintara_share_done(id, result); };
    try {
        // UTF8ToString copies the texts during this call, so the caller's views need not outlive
        // share(). Passing both handlers to one `then` keeps an error thrown in done(0) from being
        // reported again as a failure.
        navigator.share({ title: UTF8ToString(title, titleLength), text: UTF8ToString(text, textLength),
                          url: UTF8ToString(url, urlLength) })
            .then(function() { done(0); }, function(e) { done(e && e.name === 'AbortError' ? 1 : 2); });
    } catch (e) {
        // A synchronous throw is answered from a timer, so the callback never runs inside share()
        // itself.
        setTimeout(function() { done(2); }, 0);
    }
});
// clang-format on

int size(std::string_view text) { return static_cast<int>(text.size()); }

} // namespace

bool WebShareSheet::available() { return glintara_share_available() != 0; }

void WebShareSheet::share(std::string_view title, std::string_view text, std::string_view url,
                          std::function<void(ShareResult)> done) {
    int id = pending.add(std::move(done));
    glintara_share_offer(id, title.data(), size(title), text.data(), size(text), url.data(), size(url));
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_share_done(int id, int result) {
    using glintara::ShareResult;
    // Taken out before it runs, so a repeated answer for the same id finds an empty function and
    // does nothing.
    auto done = glintara::web::pending.take(id);
    if (done) done(result == 0 ? ShareResult::Shared : result == 1 ? ShareResult::Cancelled : ShareResult::Failed);
}
