// The persistent profile: local storage must survive restarts and updates, so
// it lives in the user's data folder, never next to the program; WebKit's
// cache goes to the user's cache folder.
#pragma once

#include <string>

namespace glintara {

struct ProfileDirs {
    std::string data, cache;
};

// The profile folders of program `id` below the given data and cache folders.
ProfileDirs profileDirs(const std::string &dataHome, const std::string &cacheHome, const std::string &id);

// The profile folders of program `id` below the user's (XDG) data and cache folders.
ProfileDirs userProfileDirs(const std::string &id);

// Makes both folders; empty when they exist and can be written, else why not:
// a profile WebKit cannot write would keep progress in memory only.
std::string prepareProfile(const ProfileDirs &dirs);

} // namespace glintara
