/*
 * Makes the private folder an installer is written to and the random file name it gets, using
 * mkdtemp and libsodium's random numbers.
 */
#include "src/update/temp_files.h"

#include <sodium.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace glintara::update {

TempFolder makeUpdaterFolder() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glintara-updater-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    // mkdtemp makes the folder 0700 already; the chmod states it whatever the umask.
    if (!mkdtemp(path.data()) || chmod(path.data(), 0700) != 0) return {"", "failed to create temporary directory"};
    return {path.data(), ""};
}

std::string installerFileName(const std::string &version, bool msi) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string random;
    // sizeof counts the terminating null; less one, the index runs from 0 to 35.
    for (int i = 0; i < 6; ++i) random += kLetters[randombytes_uniform(sizeof kLetters - 1)];
    return "glintara-" + version + "-installer-" + random + (msi ? ".msi" : ".exe");
}

} // namespace glintara::update
