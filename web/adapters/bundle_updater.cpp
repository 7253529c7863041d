/*
 * Drives the mobile shell's updater plugin from C++ by sending an operation name with JSON
 * arguments and turning the resulting promise into a callback. A request that wants an answer is
 * parked in a table of pending calls under an id; the page stores the reply text under that id and
 * calls glintara_bundles_done, which collects the text and runs the parked callback. Replies are
 * read leniently, so malformed JSON becomes an absent list or empty fields instead of an
 * exception.
 */
#include "web/adapters/bundle_updater.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "web/adapters/pending_calls.h"
#include "web/adapters/reply_text.h"

namespace glintara::web {
namespace {

PendingCalls<std::function<void(bool ok, const std::string &text)>> pending;

// clang-format off
EM_JS(int, glintara_bundles_present, (), {
    var shell = window.Capacitor;
    return shell && shell.Plugins && shell.Plugins.CapacitorUpdater ? 1 : 0;
});

// An id of 0 means nobody waits for the outcome, so success and failure are both dropped.
EM_JS(void, glintara_bundles_call, (int id, const char *operation, const char *args), {
    function reply(ok, text) {
        var texts = Module.replyText || (Module.replyText = {});
        // The text has to be stored before the call below, which passes only its id and UTF-8 byte
        // length.
        texts[id] = text;
        _glintara_bundles_done(id, ok ? 1 : 0, lengthBytesUTF8(text));
    }
    function why(e) { return e && e.message !== undefined ? String(e.message) : String(e); }
    try {
        var plugin = window.Capacitor.Plugins.CapacitorUpdater;
        Promise.resolve(plugin[UTF8ToString(operation)](JSON.parse(UTF8ToString(args)))).then(function(result) {
            if (id) reply(true, JSON.stringify(result === undefined ? null : result));
        }, function(e) { if (id) reply(false, why(e)); });
    } catch (e) {
        // A missing plugin or a synchronous throw lands here. The timeout keeps the callback from
        // running before the C++ call that asked for it has returned.
        if (id) setTimeout(function() { reply(false, why(e)); }, 0);
    }
});
// clang-format on

void call(const char *operation, const nlohmann::json &args, std::function<void(bool, const std::string &)> done) {
    int id = done ? pending.add(std::move(done)) : 0;
    glintara_bundles_call(id, operation, args.dump().c_str());
}

// A missing field, a non-string such as 3, or a value that is no object all read as an empty
// string.
std::string textOf(const nlohmann::json &o, const char *name) {
    auto it = o.is_object() ? o.find(name) : o.end();
    return it != o.end() && it->is_string() ? it->get<std::string>() : "";
}

Bundle bundleOf(const nlohmann::json &o) { return {textOf(o, "id"), textOf(o, "version"), textOf(o, "status")}; }

// Adapts a callback that takes only an error text: empty means success, so a failure without a
// message must become "failed" to stay distinguishable.
std::function<void(bool, const std::string &)> settled(std::function<void(const std::string &)> done) {
    return [done = std::move(done)](bool ok, const std::string &text) {
        done(ok ? "" : text.empty() ? "failed" : text);
    };
}

} // namespace

bool WebBundleUpdater::present() { return glintara_bundles_present() != 0; }

void WebBundleUpdater::notifyAppReady() { call("notifyAppReady", nlohmann::json::object(), nullptr); }

void WebBundleUpdater::list(std::function<void(const std::optional<std::vector<Bundle>> &)> done) {
    call("list", nlohmann::json::object(), [done = std::move(done)](bool ok, const std::string &text) {
        // Parsing with exceptions off turns a failure's plain message into a discarded value,
        // which is no object and so ends as nullopt.
        nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
        auto bundles = r.is_object() ? r.find("bundles") : r.end();
        if (!ok || bundles == r.end() || !bundles->is_array()) {
            done(std::nullopt);
            return;
        }
        std::vector<Bundle> out;
        for (const nlohmann::json &b : *bundles) out.push_back(bundleOf(b));
        done(out);
    });
}

void WebBundleUpdater::set(const std::string &id, std::function<void(const std::string &)> done) {
    call("set", {{"id", id}}, settled(std::move(done)));
}

void WebBundleUpdater::download(const std::string &url, const std::string &version, const std::string &checksum,
                                std::function<void(const Bundle &, const std::string &)> done) {
    nlohmann::json args{{"url", url}, {"version", version}};
    // With no checksum the key is left out altogether, not sent as an empty string.
    if (!checksum.empty()) args["checksum"] = checksum;
    call("download", args, [done = std::move(done)](bool ok, const std::string &text) {
        if (!ok) {
            done({}, text.empty() ? "failed" : text);
            return;
        }
        done(bundleOf(nlohmann::json::parse(text, nullptr, false)), "");
    });
}

void WebBundleUpdater::next(const std::string &id, std::function<void(const std::string &)> done) {
    call("next", {{"id", id}}, settled(std::move(done)));
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_bundles_done(int id, int ok, int length) {
    std::string text = glintara::web::takeReplyText(id, length);
    auto done = glintara::web::pending.take(id);
    if (done) done(ok != 0, text);
}
