#include "meta/client/platform.h"

#include "base/host_names.h"

namespace nimbra {

std::string_view detectPlatform(const PageReport &page) {
    if (page.bridge || page.hostName == glintara::host_names::kHost) return "windows";
    // The mobile shell serves its bundle from https://localhost without a port.
    if (page.nativeShell || (page.hostName == "localhost" && page.protocol == "https:" && page.port.empty()))
        return "android";
    return "web";
}

} // namespace nimbra
