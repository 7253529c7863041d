#pragma once
#include <string>
#include <string_view>

#include "meta/client/platform.h"

namespace nimbra {

// The game service's base address: the desktop host's (its bridge tells it) inside the host, the
// build's own on the mobile build, and empty on the web build, whose page the service itself serves.
std::string serviceBase(Platform platform, std::string_view hostService, std::string_view buildService);

// Whether a web page served from `hostName` is the game service's own page: the service origin's
// host, or a loopback name for a service run locally.
bool isServiceHost(std::string_view hostName, std::string_view serviceOrigin);

} // namespace nimbra
