/*
 * Sends requests with fetch() and hands the reply to a C++ callback. send files the callback under
 * an id; the script keeps the body text under that id and calls glintara_http_done, which joins
 * the two again.
 */
#include "web/adapters/http.h"

#include <emscripten.h>

#include <utility>

#include "web/adapters/pending_calls.h"
#include "web/adapters/reply_text.h"

namespace glintara::web {
namespace {

PendingCalls<std::function<void(const HttpResponse &)>> pending;

// clang-format off
EM_JS(void, glintara_http_send, (int id, const char *method, const char *url, const char *type, const char *body,
                                 int bodyLength, int keepalive, int noStore), {
    var init = { method: UTF8ToString(method), keepalive: keepalive != 0 };
    if (noStore) init.cache = "no-store";
    var contentType = UTF8ToString(type);
    if (contentType) {
        // Body and header go together: with an empty content type neither is sent.
        init.headers = { "Content-Type": contentType };
        init.body = UTF8ToString(body, bodyLength);
    }
    function reply(status, text) {
        // Id 0 means that no callback was given, so the reply is dropped here.
        if (!id) return;
        var texts = Module.replyText || (Module.replyText = {});
        texts[id] = text;
        _glintara_http_done(id, status, lengthBytesUTF8(text));
    }
    try {
        // fetch() resolves for HTTP errors too, so a 404 arrives as 404; status 0 means that no
        // complete reply was read.
        fetch(UTF8ToString(url), init).then(function(r) {
            return r.text().then(function(text) { reply(r.status, text); });
        }).catch(function() { reply(0, ""); });
    } catch (e) {
        // Delayed so that the callback does not run before send returns.
        setTimeout(function() { reply(0, ""); }, 0);
    }
});
// clang-format on

} // namespace

void WebHttp::send(const HttpRequest &request, std::function<void(const HttpResponse &)> done) {
    int id = done ? pending.add(std::move(done)) : 0; // nobody waits for the answer
    glintara_http_send(id, request.method.c_str(), request.url.c_str(), request.contentType.c_str(),
                       request.body.data(), static_cast<int>(request.body.size()), request.keepalive ? 1 : 0,
                       request.noStore ? 1 : 0);
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_http_done(int id, int status, int length) {
    std::string body = glintara::web::takeReplyText(id, length);
    auto done = glintara::web::pending.take(id);
    if (done) done({status, std::move(body)});
}
