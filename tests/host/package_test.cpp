// The Debian package: what it installs where, what it depends on, and that the
// program it carries starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "generated/version.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {
namespace fs = std::filesystem;

TEST(Package, InstallsTheProgramItsEntryAndIconsAndStarts) {
    if (!fs::exists(fs::path(GLINTARA_DIST) / "index.html")) GTEST_SKIP() << "the page is not built into dist/";
    fs::path out = fs::temp_directory_path() / ("glintara-deb-" + std::to_string(getpid()));
    ProcessResult built = runProcess(
        {GLINTARA_BUILD_DEB, GLINTARA_PROGRAM, GLINTARA_DIST, GLINTARA_ICONS, std::string(kVersion), out.string()}, {},
        120);
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string deb = built.out.substr(0, built.out.find('\n')); // the script names what it built
    ASSERT_TRUE(fs::exists(deb)) << built.out;
    EXPECT_NE(deb.find("glintara_" + std::string(kVersion) + "_"), std::string::npos);

    std::string listing = runProcess({"dpkg-deb", "-c", deb}, {}, 30).out;
    for (const char *path : {"./usr/bin/glintara", "./usr/share/applications/com.nimbra.glintara.desktop",
                             "./usr/share/icons/hicolor/512x512/apps/com.nimbra.glintara.png",
                             "./usr/share/icons/hicolor/256x256/apps/com.nimbra.glintara.png",
                             "./usr/share/icons/hicolor/16x16/apps/com.nimbra.glintara.png"})
        EXPECT_NE(listing.find(path), std::string::npos) << path << " missing from\n" << listing;
    EXPECT_NE(listing.find("root/root"), std::string::npos);

    std::string depends = runProcess({"dpkg-deb", "-f", deb, "Depends"}, {}, 30).out;
    EXPECT_NE(depends.find("libwebkit2gtk-4.1-0"), std::string::npos) << depends;

    // The packaged program stays up on a display until it is ended.
    fs::path root = out / "root";
    ASSERT_EQ(runProcess({"dpkg-deb", "-x", deb, root.string()}, {}, 30).status, 0);
    // The packaged program records that the package manager installed it (its updates are left
    // to that); the plain build records a plain copy.
    auto kindMark = [](const fs::path &program, const std::string &kind) {
        std::ifstream in(program, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.find("glintara-installer-kind=" + kind + std::string(1, '\0')) != std::string::npos;
    };
    EXPECT_TRUE(kindMark(root / "usr/bin/glintara", "deb"));
    EXPECT_FALSE(kindMark(root / "usr/bin/glintara", "bin"));
    EXPECT_TRUE(kindMark(GLINTARA_PROGRAM, "bin"));
    ProcessResult run =
        runProcess({"timeout", "6", "xvfb-run", "-a", (root / "usr/bin/glintara").string()},
                   {{"XDG_DATA_HOME", (out / "data").string()}, {"XDG_CACHE_HOME", (out / "cache").string()}}, 60);
    EXPECT_EQ(run.status, 124) << run.err; // ended by timeout, not by itself
    EXPECT_EQ(run.err, "");
    fs::remove_all(out);
}

} // namespace
} // namespace glintara
