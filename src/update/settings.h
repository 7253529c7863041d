// The updater's settings as this build fixes them.
#pragma once

#include "src/update/updater.h"

namespace glintara::update {

// The endpoint and public key of cmake/settings.cmake.
UpdateSettings buildUpdateSettings();

// Test builds only: GLINTARA_TEST_UPDATE_ENDPOINT, GLINTARA_TEST_UPDATE_PUBKEY
// and GLINTARA_TEST_UPDATE_CA replace the endpoint, the key and the trusted
// certificates. The https rule still applies.
void applyTestOverrides(UpdateSettings &settings);

} // namespace glintara::update
