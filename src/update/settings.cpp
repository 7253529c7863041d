/*
 * Fills the updater's settings from values compiled into the program, and lets environment
 * variables replace the endpoint list, the key and the certificate file.
 */
#include "src/update/settings.h"

#include <cstdlib>

// GLINTARA_UPDATE_ENDPOINT and GLINTARA_UPDATE_PUBKEY are build settings (cmake/settings.cmake).

namespace glintara::update {

UpdateSettings buildUpdateSettings() {
    UpdateSettings s;
    s.endpoints = {GLINTARA_UPDATE_ENDPOINT};
    s.publicKey = GLINTARA_UPDATE_PUBKEY;
    s.windowsMode = InstallMode::Passive;
    return s;
}

void applyTestOverrides(UpdateSettings &settings) {
    // A variable that is set but empty still replaces its setting.
    if (const char *endpoint = std::getenv("GLINTARA_TEST_UPDATE_ENDPOINT")) settings.endpoints = {endpoint};
    if (const char *key = std::getenv("GLINTARA_TEST_UPDATE_PUBKEY")) settings.publicKey = key;
    if (const char *ca = std::getenv("GLINTARA_TEST_UPDATE_CA")) settings.caFile = ca;
}

} // namespace glintara::update
