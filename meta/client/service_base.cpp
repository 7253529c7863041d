/*
 * Picks the base address that service requests are built on, and tells whether a page's host name
 * is the service's own.
 */
#include "meta/client/service_base.h"

namespace nimbra {

std::string serviceBase(Platform platform, std::string_view hostService, std::string_view buildService) {
    switch (platform) {
    case Platform::Desktop: return std::string(hostService);
    case Platform::Android: return std::string(buildService);
    case Platform::Web: return "";
    }
    return "";
}

bool isServiceHost(std::string_view hostName, std::string_view serviceOrigin) {
    if (hostName.empty()) return false;
    if (hostName == "127.0.0.1" || hostName == "localhost") return true;
    std::size_t scheme = serviceOrigin.find("://");
    std::string_view host = scheme == std::string_view::npos ? serviceOrigin : serviceOrigin.substr(scheme + 3);
    host = host.substr(0, host.find_first_of(":/"));
    return host == hostName;
}

} // namespace nimbra
