// Stands in for an installer (and for msiexec): records where it was started from, its whole
// command line and the arguments a Windows program reads from it, as UTF-8 separated by NULs,
// into the file GLINTARA_RECORD names.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/update/windows_text.h"

using glintara::update::narrow;

int wmain() {
    const wchar_t *record = _wgetenv(L"GLINTARA_RECORD");
    if (!record) return 3;
    wchar_t self[32768];
    DWORD length = GetModuleFileNameW(nullptr, self, 32768);
    std::string out = narrow(std::wstring(self, length)) + '\0' + narrow(GetCommandLineW());
    int count = 0;
    LPWSTR *args = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) out += '\0' + narrow(args[i]);
    LocalFree(args);
    std::FILE *file = _wfopen(record, L"wb");
    if (!file) return 3;
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written ? 0 : 3;
}
