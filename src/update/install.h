// This platform's install of a verified update: linux_install.cpp here,
// windows_install.cpp on Windows.
#pragma once

#include <string>

#include "src/update/installer.h"

namespace glintara::update {

// Puts `file` in place of this program and, when `restart`, starts it with the
// same arguments; ends this program. Returns only on failure, with the reason.
// `version` names the installer's file, `mode` how a Windows installer runs.
std::string installHere(const std::string &file, bool restart, const std::string &version, InstallMode mode);

} // namespace glintara::update
