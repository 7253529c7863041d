#include "service/static_files.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

TEST(FileInside, NamesOnlyRegularFilesWithinTheFolder) {
    std::string pattern = (fs::temp_directory_path() / "glintara-static-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path top = fs::canonical(pattern);
    const fs::path root = top / "web";
    fs::create_directories(root / "assets");
    std::ofstream(root / "index.html") << "page";
    std::ofstream(root / "assets/a.js") << "js";
    std::ofstream(top / "secret") << "outside";
    std::ofstream(top / "webby") << "a sibling that shares the folder's name as a prefix";
    fs::create_symlink(top / "secret", root / "out");
    fs::create_symlink(root / "assets/a.js", root / "in.js");

    const struct {
        std::string path;
        std::optional<fs::path> file;
    } cases[] = {
        {"/", root / "index.html"},
        {"/index.html", root / "index.html"},
        {"/assets/a.js", root / "assets/a.js"},
        {"/in.js", root / "assets/a.js"},
        {"/assets", std::nullopt},
        {"/assets/", std::nullopt},
        {"/missing", std::nullopt},
        {"", std::nullopt},
        {"index.html", std::nullopt},
        {"/../secret", std::nullopt},
        {"/assets/../index.html", std::nullopt},
        {"/./index.html", std::nullopt},
        {"//index.html", std::nullopt},
        {"/../webby", std::nullopt},
        {"/out", std::nullopt},
        {"/assets\\..\\index.html", std::nullopt},
        {std::string("/index.html\0.png", 16), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileInside(root, c.path), c.file);
    }
    fs::remove_all(top);
}

TEST(WebCacheControl, OnlyHashedAssetsAreKeptForAYear) {
    const char *const kYear = "public, max-age=31536000, immutable";
    const struct {
        const char *path, *cache;
    } cases[] = {
        {"assets/index-64225d4fd9.js", kYear},
        {"assets/fonts/fredoka-latin-600-normal-b62f2898.woff2", kYear},
        {"assets/index.js", "no-cache"},
        {"assets/logo-1234.svg", "no-cache"},
        {"index.html", "no-cache"},
        {"sw.js", "no-cache"},
        {"manifest.webmanifest", "no-cache"},
        {"art/index-64225d4fd9.js", "no-cache"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(webCacheControl(c.path), c.cache);
    }
}

} // namespace
} // namespace glintara::service
