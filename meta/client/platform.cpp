#include "meta/client/platform.h"

#include "base/host_names.h"

namespace nimbra {

std::string_view platformName(Platform platform) {
    switch (platform) {
    case Platform::Desktop: return "windows";
    case Platform::Android: return "android";
    case Platform::Web: return "web";
    }
    return "web";
}

Platform detectPlatform(const PageReport &page) {
    if (page.bridge || page.hostName == glintara::host_names::kHost) return Platform::Desktop;
    // The mobile shell serves its bundle from https://localhost without a port.
    if (page.nativeShell || (page.hostName == "localhost" && page.protocol == "https:" && page.port.empty()))
        return Platform::Android;
    return Platform::Web;
}

} // namespace nimbra
