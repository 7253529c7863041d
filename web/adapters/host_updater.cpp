/*
 * Sends commands to the host's script bridge and turns its promises into C++ callbacks. invoke
 * files the callback under an id, and the script stores the reply text under the same id before
 * calling glintara_host_done, which fetches both and runs the callback. check reads the result as
 * JSON and validates it, while downloadAndInstall reports failures only.
 */
#include "web/adapters/host_updater.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "base/host_names.h"
#include "web/adapters/pending_calls.h"
#include "web/adapters/reply_text.h"

namespace glintara::web {
namespace {

// A settled bridge call: ok with the result as JSON text, or the failure's text.
PendingCalls<std::function<void(bool ok, const std::string &text)>> pending;

// clang-format off
EM_JS(void, glintara_host_invoke, (int id, const char *global, const char *command, const char *args, int withEvents), {
    function reply(ok, text) {
        // The text waits on the script side under its call id, so replies that settle in a
        // different order do not mix.
        var texts = Module.replyText || (Module.replyText = {});
        texts[id] = text;
        _glintara_host_done(id, ok ? 1 : 0, lengthBytesUTF8(text));
    }
    function why(e) { return e && e.message !== undefined ? String(e.message) : String(e); }
    try {
        var host = window[UTF8ToString(global)];
        var a = JSON.parse(UTF8ToString(args));
        // The host reports download progress on a callback channel; the notice needs none of it.
        if (withEvents) a.onEvent = host.registerCallback(function() {});
        // JSON has no undefined, so it is sent as null; check reads that as no update.
        host.invoke(UTF8ToString(command), a).then(function(result) {
            reply(true, JSON.stringify(result === undefined ? null : result));
        }, function(e) { reply(false, why(e)); });
    } catch (e) {
        // A missing bridge throws here at once. The timeout delays the reply until invoke has
        // returned, so the callback does not run inside the caller.
        setTimeout(function() { reply(false, why(e)); }, 0);
    }
});
// clang-format on

void invoke(std::string_view command, const nlohmann::json &args, bool withEvents,
            std::function<void(bool, const std::string &)> done) {
    int id = pending.add(std::move(done));
    // The script reads these without a length, so they need terminated strings. It decodes them
    // before returning, so the temporaries live long enough.
    std::string global(host_names::kBridgeGlobal), name(command);
    glintara_host_invoke(id, global.c_str(), name.c_str(), args.dump().c_str(), withEvents ? 1 : 0);
}

} // namespace

void WebHostUpdater::check(std::function<void(const std::optional<UpdateOffer> &, const std::string &)> done) {
    invoke(host_names::kUpdateCheck, nlohmann::json::object(), false,
           [done = std::move(done)](bool ok, const std::string &text) {
               if (!ok) {
                   done(std::nullopt, text.empty() ? "the update check failed" : text);
                   return;
               }
               // With exceptions off, bad JSON gives a discarded value, which is neither null nor
               // an object and so ends as malformed below.
               nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
               // No offer and an empty error together mean that the check worked and found
               // nothing.
               if (r.is_null()) {
                   done(std::nullopt, "");
                   return;
               }
               auto rid = r.is_object() ? r.find("rid") : r.end();
               auto version = r.is_object() ? r.find("version") : r.end();
               // The end() tests come first, so a missing field is not dereferenced. A rid of 7
               // passes; 7.5 or "7" does not.
               if (rid == r.end() || !rid->is_number_integer() || version == r.end() || !version->is_string()) {
                   done(std::nullopt, "the host's update record is malformed");
                   return;
               }
               done(UpdateOffer{rid->get<std::int64_t>(), version->get<std::string>()}, "");
           });
}

void WebHostUpdater::downloadAndInstall(std::int64_t rid, std::function<void(const std::string &)> failed) {
    // The nested pairs build an object: rid 7 gives {"rid":7,"headers":[]}.
    nlohmann::json args{{"rid", rid}, {"headers", nlohmann::json::array()}};
    invoke(host_names::kUpdateDownloadAndInstall, args, true,
           [failed = std::move(failed)](bool ok, const std::string &text) {
               // Success means the host is ending this program; only a failure is news.
               if (!ok) failed(text.empty() ? "the update could not be installed" : text);
           });
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_host_done(int id, int ok, int length) {
    std::string text = glintara::web::takeReplyText(id, length);
    auto done = glintara::web::pending.take(id);
    if (done) done(ok != 0, text);
}
