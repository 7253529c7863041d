// temp_files.h on Windows: the folder under the user's temporary folder, random names from the
// system's generator (BCrypt; libsodium is the Linux build's).
#include <windows.h>
#include <bcrypt.h>

#include "src/update/temp_files.h"
#include "src/update/windows_text.h"

namespace glintara::update {
namespace {

std::string randomLetters(int count) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    while (int(out.size()) < count) {
        unsigned char byte = 0;
        if (BCryptGenRandom(nullptr, &byte, 1, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) continue;
        // 252 is the largest multiple of 36 below 256: no letter is likelier than another.
        if (byte < 252) out += kLetters[byte % 36];
    }
    return out;
}

} // namespace

TempFolder makeUpdaterFolder() {
    wchar_t base[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) return {"", "failed to create temporary directory"};
    // A name already taken is tried again; any other failure ends it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::wstring path = std::wstring(base, length) + L"glintara-updater-" + wide(randomLetters(6));
        if (CreateDirectoryW(path.c_str(), nullptr)) return {narrow(path), ""};
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return {"", "failed to create temporary directory"};
}

std::string installerFileName(const std::string &version, bool msi) {
    return "glintara-" + version + "-installer-" + randomLetters(6) + (msi ? ".msi" : ".exe");
}

} // namespace glintara::update
