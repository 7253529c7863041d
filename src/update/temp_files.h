// Where an installer is written before it runs: a new folder private to the user.
#pragma once

#include <string>

namespace glintara::update {

struct TempFolder {
    std::string path;  // "<temp>/glintara-updater-XXXXXX", mode 0700
    std::string error; // "failed to create temporary directory" when there is none
};

// Under $TMPDIR (else /tmp); on Windows under the user's temporary folder
// (windows_temp_files.cpp). Left behind for the installer.
TempFolder makeUpdaterFolder();

// "glintara-<version>-installer-<six random characters>.exe" or ".msi".
std::string installerFileName(const std::string &version, bool msi);

} // namespace glintara::update
