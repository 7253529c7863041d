// The updater's Windows install as the desktop program runs it, for the tests under wine: takes
// the "downloaded" file named by GLINTARA_DOWNLOAD, hands it to installHere in passive mode with
// a relaunch, and so ends at once when the shell takes the installer. Its own arguments are
// those the installer is told to relaunch the program with. GLINTARA_TEMP and GLINTARA_SYSTEMROOT
// stand in for the user's temporary folder and the Windows folder (wine sets its own).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "src/update/install.h"
#include "src/update/windows_text.h"

using namespace glintara::update;

int wmain() {
    // Copied at once: setting a variable may move the environment the pointers point into.
    const wchar_t *named = _wgetenv(L"GLINTARA_DOWNLOAD");
    if (!named) {
        std::fputs("launcher: GLINTARA_DOWNLOAD names no file\n", stderr);
        return 3;
    }
    const std::wstring download = named;
    for (auto [from, to] : {std::pair{L"GLINTARA_TEMP", L"TMP"}, {L"GLINTARA_SYSTEMROOT", L"SYSTEMROOT"}})
        if (const wchar_t *value = _wgetenv(from)) _wputenv_s(to, std::wstring(value).c_str());
    std::FILE *in = _wfopen(download.c_str(), L"rb");
    if (!in) {
        std::fprintf(stderr, "launcher: cannot read %s\n", narrow(download).c_str());
        return 3;
    }
    std::string file;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) file.append(buffer, n);
    std::fclose(in);
    std::string failure = installHere(file, true, "0.3.4", InstallMode::Passive);
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
}
