#include "service/static_files.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

TEST(FileInside, NamesOnlyRegularFilesWithinTheFolder) {
    std::string pattern = (fs::temp_directory_path() / "glintara-static-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The temp directory may itself be reached through a link. The results are compared with
    // resolved paths, so the expected ones have to start from a resolved folder too.
    const fs::path top = fs::canonical(pattern);
    const fs::path root = top / "web";
    fs::create_directories(root / "assets");
    std::ofstream(root / "index.html") << "page";
    std::ofstream(root / "assets/a.js") << "js";
    std::ofstream(top / "secret") << "outside";
    std::ofstream(top / "webby") << "a sibling that shares the folder's name as a prefix";
    // Both links lie inside the folder, and where they lead decides: "/out" is refused because its
    // target is outside, while "/in.js" is accepted and comes back as its target, assets/a.js, not
    // as the link.
    fs::create_symlink(top / "secret", root / "out");
    fs::create_symlink(root / "assets/a.js", root / "in.js");

    // A path must start with exactly one slash and name a regular file; "/" alone stands for
    // index.html. Dot segments are refused even where they would lead to a good file:
    // "/assets/../index.html" gives nothing, although "/index.html" works.
    const struct {
        // A std::string, since the last row holds a NUL: 11 characters, the NUL and 4 more make
        // the 16 given there. Built without that length, it would end at the NUL and turn into the
        // valid "/index.html".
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
    // EXPECT carries on after a failure, so the folder is removed even when a case above fails.
    fs::remove_all(top);
}

// An immutable answer is not asked for again until its year is over, so it suits only names that
// change with their content. That takes both the assets folder and a long enough hash: 10 and 8
// hex digits pass, "1234" does not, and the same hashed name under art/ does not either. With
// "no-cache" a browser may keep the file but must ask before using it again.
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

TEST(ChooseCoding, TheBestStoredCodingTheClientTakes) {
    const std::vector<StoredCoding> both(std::begin(kStoredCodings), std::end(kStoredCodings));
    // The rows that use this list expect the name "gzip", so the test relies on gzip being the
    // second entry of kStoredCodings.
    const std::vector<StoredCoding> gzipOnly = {kStoredCodings[1]};
    const struct {
        const char *acceptEncoding;
        const std::vector<StoredCoding> *stored;
        // The highest weight wins, and a coding without a weight counts as 1. On a tie br is
        // taken, whatever order the client wrote. A coding's own entry outranks the star: "*,
        // br;q=0" leaves gzip. A malformed weight drops its coding, while a parameter other than q
        // is ignored.
        const char *coding; // "" for the identity file
    } cases[] = {
        {"", &both, ""},
        {"br", &both, "br"},
        {"gzip, deflate, br", &both, "br"},
        {"gzip,br", &both, "br"},
        {"BR", &both, "br"},
        {"br;q=0, gzip", &both, "gzip"},
        {"br ; q=0 , gzip", &both, "gzip"},
        {"br;q=0.000, gzip", &both, "gzip"},
        {"br;q=0.5, gzip;q=0.8", &both, "gzip"},
        {"br;q=0.8, gzip;q=0.8", &both, "br"},
        {"gzip;q=1.0, br;q=0.999", &both, "gzip"},
        {"*", &both, "br"},
        {"*;q=0", &both, ""},
        {"*, br;q=0", &both, "gzip"},
        {"br", &gzipOnly, ""},
        {"br, gzip", &gzipOnly, "gzip"},
        {"zstd, deflate", &both, ""},
        {"identity", &both, ""},
        {"gzip;q=2", &both, ""},    // no such weight: refused
        {"gzip;q=0.5x", &both, ""}, // nor this
        {"gzip;q=", &both, ""},
        {"gzip;level=9", &both, "gzip"},
        {",,, ;", &both, ""},
        {"brotli, xgzip", &both, ""}, // names are whole
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        std::optional<StoredCoding> chosen = chooseCoding(c.acceptEncoding, *c.stored);
        EXPECT_EQ(chosen ? chosen->name : "", c.coding);
    }
}

TEST(HttpDate, WritesAndReadsTheOneFormBrowsersSendBack) {
    EXPECT_EQ(httpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), std::optional<std::time_t>(784111777));
    // The start of the epoch, a leap day in a year divisible by 400, and the last second of 2099,
    // which no longer fits in 32 signed bits.
    for (std::time_t time : {std::time_t(0), std::time_t(951782400) /* 29 Feb 2000 */, std::time_t(4102444799)})
        EXPECT_EQ(parseHttpDate(httpDate(time)), time) << time;
    // The second and third are the two older HTTP date forms; the rest each spoil a field of the
    // good one. The trailing space after the one-digit day brings that text to the same 29
    // characters as a good date, so a check of the length alone would let it through.
    for (const char *bad :
         {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
          "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 6 Nov 1994 08:49:37 GMT ", "Sun, 06 Nov 1994 24:49:37 GMT",
          "Sun, 0x Nov 1994 08:49:37 GMT"})
        EXPECT_EQ(parseHttpDate(bad), std::nullopt) << bad;
}

TEST(ClientCopyIsCurrent, TheTagDecidesWhenSentTheTimeOtherwise) {
    const std::string tag = "\"abc\"";
    const std::time_t modified = 784111777;
    const struct {
        const char *ifNoneMatch, *ifModifiedSince;
        bool current;
    } cases[] = {
        {"", "", false},
        {"\"abc\"", "", true},
        {"W/\"abc\"", "", true},
        {"\"old\", \"abc\"", "", true},
        {"*", "", true},
        {"\"abd\"", "", false},
        {"abc", "", false},
        {"\"old\"", "Sun, 06 Nov 1994 08:49:37 GMT", false}, // a sent tag outranks the time
        {"", "Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"", "Mon, 07 Nov 1994 00:00:00 GMT", true},
        {"", "Sun, 06 Nov 1994 08:49:36 GMT", false},
        {"", "not a date", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.ifNoneMatch) + " | " + c.ifModifiedSince);
        EXPECT_EQ(clientCopyIsCurrent(c.ifNoneMatch, c.ifModifiedSince, tag, modified), c.current);
    }
    // A file without a date yet: only its tag can tell.
    EXPECT_FALSE(clientCopyIsCurrent("", "Mon, 07 Nov 1994 00:00:00 GMT", tag, std::nullopt));
    EXPECT_TRUE(clientCopyIsCurrent(tag, "", tag, std::nullopt));
}

// A date within its own second could stand for two versions of the file.
TEST(LastModified, NoneUntilTheSecondOfTheChangeIsOver) {
    EXPECT_EQ(lastModified(100, 101), std::optional<std::time_t>(100));
    EXPECT_EQ(lastModified(100, 100), std::nullopt);
    EXPECT_EQ(lastModified(100, 99), std::nullopt) << "a file dated ahead of the clock";
}

TEST(EntityTag, StrongAndFromTheContent) {
    EXPECT_EQ(entityTag("one"), entityTag("one"));
    EXPECT_NE(entityTag("one"), entityTag("two"));
    // The quotes are part of the tag, even for empty content. A quote as the very first character
    // also means there is no W/ prefix, so the tag is a strong one.
    EXPECT_EQ(entityTag("").front(), '"');
    EXPECT_EQ(entityTag("").back(), '"');
}

TEST(StoredCodings, OnlyFreshFormsInsideTheFolderStandForAFile) {
    std::string pattern = (fs::temp_directory_path() / "glintara-forms-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path top = fs::canonical(pattern);
    const fs::path root = top / "web";
    fs::create_directories(root);
    auto write = [](const fs::path &path) { std::ofstream(path) << path.filename().string(); };
    // Each file is written before its compressed forms, so no form is older than its file unless
    // the test makes it so below.
    for (const char *name : {"a.js", "a.js.br", "a.js.gz", "b.css", "b.css.br", "c.svg", "c.svg.gz", "d.gz"})
        write(root / name);
    write(top / "c.svg.br");
    fs::create_symlink(top / "c.svg.br", root / "c.svg.br"); // leads out of the folder
    // Taken from b.css itself and not from the clock, so its .br form is certain to be older than
    // the file it stands for.
    const auto now = fs::last_write_time(root / "b.css");
    fs::last_write_time(root / "b.css.br", now - std::chrono::hours(1)); // left from an earlier build

    // Joins the names in the order they are returned, so the comparisons check that br comes
    // before gzip as well as which forms are there.
    auto names = [&](const char *file) {
        std::string out;
        for (const StoredCoding &coding : storedCodings(root, root / file)) out += std::string(coding.name) + " ";
        return out;
    };
    EXPECT_EQ(names("a.js"), "br gzip ");
    EXPECT_EQ(names("b.css"), "");
    EXPECT_EQ(names("c.svg"), "gzip ");
    EXPECT_EQ(names("d.gz"), "");

    // The suffix alone is not enough: a.js.br counts as a form because a.js lies beside it.
    EXPECT_TRUE(isStoredForm(root / "a.js.br"));
    EXPECT_TRUE(isStoredForm(root / "a.js.gz"));
    EXPECT_FALSE(isStoredForm(root / "a.js"));
    EXPECT_FALSE(isStoredForm(root / "d.gz")); // nothing beside it: a file of its own
    fs::remove_all(top);
}

} // namespace
} // namespace glintara::service
