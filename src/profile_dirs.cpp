/*
 * Derives a program's data and cache folders from two base folders and its id, then creates them
 * and checks that they can be written.
 */
#include "src/profile_dirs.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glintara {
namespace {

std::string folderBelow(const std::string &base, const std::string &id) {
    char *path = g_build_filename(base.c_str(), id.c_str(), nullptr);
    std::string folder = path;
    g_free(path);
    return folder;
}

} // namespace

ProfileDirs profileDirs(const std::string &dataHome, const std::string &cacheHome, const std::string &id) {
    return {folderBelow(dataHome, id), folderBelow(cacheHome, id)};
}

ProfileDirs userProfileDirs(const std::string &id) {
    return profileDirs(g_get_user_data_dir(), g_get_user_cache_dir(), id);
}

std::string prepareProfile(const ProfileDirs &dirs) {
    // Data is tried before cache, and the first folder that fails ends the check.
    for (const std::string &folder : {dirs.data, dirs.cache}) {
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
            return "the profile folder " + folder + " cannot be created: " + std::strerror(errno);
        // A folder that was already there passes the step above whatever its permissions; making
        // files in it takes both write and search permission.
        if (g_access(folder.c_str(), W_OK | X_OK) != 0)
            return "the profile folder " + folder + " cannot be written: " + std::strerror(errno);
    }
    return {};
}

} // namespace glintara
