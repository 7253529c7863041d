#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ports/http.h"

namespace glintara {

// HTTP that answers through `serve` (a failed request, status 0, unless told otherwise), at once or,
// with `hold`, only when the test says so, to see what happens while a request is under way.
class FakeHttp : public Http {
public:
    std::vector<HttpRequest> sent;
    std::function<HttpResponse(const HttpRequest &)> serve = [](const HttpRequest &) { return HttpResponse{}; };
    bool hold = false;

    void send(const HttpRequest &request, std::function<void(const HttpResponse &)> done) override {
        sent.push_back(request);
        if (hold) held_.emplace_back(request, std::move(done));
        else if (done) done(serve(request));
    }
    // Answers the oldest held request; false when none is held.
    bool answerHeld() {
        if (held_.empty()) return false;
        auto [request, done] = std::move(held_.front());
        held_.pop_front();
        if (done) done(serve(request));
        return true;
    }
    // The requests sent to one path ("/api/sync"), in order.
    std::vector<HttpRequest> to(const std::string &path) const {
        std::vector<HttpRequest> out;
        for (const HttpRequest &r : sent)
            if (r.url.size() >= path.size() && r.url.compare(r.url.size() - path.size(), path.size(), path) == 0)
                out.push_back(r);
        return out;
    }

private:
    std::deque<std::pair<HttpRequest, std::function<void(const HttpResponse &)>>> held_;
};

} // namespace glintara
