// Windows installers: telling one by its first bytes and the command line that
// runs it. Pure functions; the shell call itself is windows_install.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glintara::update {

enum class InstallerKind { Zip, Nsis, Msi, Invalid };

InstallerKind installerKindOf(std::string_view file);

enum class InstallMode { BasicUi, Quiet, Passive };

// "basicUi", "quiet" or "passive"; false on anything else.
bool parseInstallMode(std::string_view text, InstallMode &mode);

struct ShellCommand {
    std::string program;
    std::string parameters; // the arguments joined by single spaces
};

// An NSIS installer: mode argument, /UPDATE, and when relaunching /R (quiet and
// passive only), /ARGS and the program's own arguments.
ShellCommand nsisCommand(InstallMode mode, const std::string &installer, const std::vector<std::string> &programArgs,
                         bool relaunch);

// A Windows Installer package through msiexec (under `systemRoot`, or from the
// search path when it is empty).
ShellCommand msiCommand(InstallMode mode, const std::string &package, const std::vector<std::string> &programArgs,
                        bool relaunch, const std::string &systemRoot);

// One argument as a Windows program's command line reads it back.
std::string quoteWindowsArgument(std::string_view argument);

// One argument inside a Windows Installer property value.
std::string quoteMsiPropertyArgument(std::string_view argument);

} // namespace glintara::update
