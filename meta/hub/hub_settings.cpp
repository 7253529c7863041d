/*
 * Joins page addresses as plain text, so site must not end in a slash.
 */
#include "meta/hub/hub_settings.h"

namespace nimbra {

std::string gamePage(const HubSettings &settings, std::string_view id) {
    return settings.site + "/" + std::string(id) + "/";
}

} // namespace nimbra
