#pragma once
#include "base/ports/http.h"

namespace glintara::web {

// fetch(): keepalive for requests that may outlive the page, cache "no-store" when asked;
// a request that fails answers status 0.
class WebHttp : public Http {
public:
    void send(const HttpRequest &request, std::function<void(const HttpResponse &)> done) override;
};

} // namespace glintara::web
