// The profile folders the web view keeps local storage and its cache in.
#include "src/profile_dirs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/host/update/update_fixture.h"

namespace glintara {
namespace {

namespace fs = std::filesystem;

TEST(ProfileDirs, BothFoldersAreMadeForTheUserAlone) {
    TempDir home;
    ProfileDirs dirs = profileDirs((home.path() / "share").string(), (home.path() / "cache").string(), "glintara");
    EXPECT_EQ(dirs.data, (home.path() / "share" / "glintara").string());
    EXPECT_EQ(dirs.cache, (home.path() / "cache" / "glintara").string());
    ASSERT_EQ(prepareProfile(dirs), "");
    for (const std::string &folder : {dirs.data, dirs.cache}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
        // st_mode also carries the file type, which the mask removes. What remains is read, write
        // and enter for the owner and nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // Progress already there is kept on the next start.
    writeFile(fs::path(dirs.data) / "kept", "progress");
    // A second call on existing folders has to succeed, since the same preparation runs at every
    // start.
    ASSERT_EQ(prepareProfile(dirs), "");
    EXPECT_EQ(readFile(fs::path(dirs.data) / "kept"), "progress");
}

TEST(ProfileDirs, AFolderThatCannotBeMadeIsTheReason) {
    TempDir home;
    // A plain file takes the place of the parent folder, so cache/glintara cannot be made below
    // it. The message names the folder that failed, not the data folder, and ends with the
    // system's own text.
    writeFile(home.path() / "cache", "a file where the cache folder goes");
    ProfileDirs dirs = profileDirs((home.path() / "share").string(), (home.path() / "cache").string(), "glintara");
    EXPECT_EQ(prepareProfile(dirs), "the profile folder " + dirs.cache + " cannot be created: Not a directory");
}

} // namespace
} // namespace glintara
