/*
 * Packs a folder into one blob plus a list of files, and compares the result with the folder on
 * disk and with the assets the build embedded. packFolder gives the offsets and sizes, indexSource
 * turns them into C++ source, and findAsset with decompressAsset reads the embedded form back.
 * folderListing is tested as the text that shows whether a folder has changed. The Folder fixture
 * supplies a scratch folder for cases the fixed set lacks.
 */
#include "src/embed/pack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <unistd.h>

#include "src/asset_map.h"

namespace glintara::embed {
namespace {
namespace fs = std::filesystem;

// The pointer leads into pack.files, so it is valid while that pack lives and its list is
// unchanged.
const PackedFile *find(const Pack &pack, const std::string &path) {
    for (const PackedFile &f : pack.files)
        if (f.path == path) return &f;
    return nullptr;
}

TEST(Pack, IdenticalContentsAreStoredOnce) {
    Pack pack = packFolder(GLINTARA_FIXTURE_DIR, 5);
    const PackedFile *a = find(pack, "art/t0.webp");
    const PackedFile *b = find(pack, "art/copy/t0.webp");
    const PackedFile *other = find(pack, "art/t1.webp");
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(a->offset, b->offset);
    EXPECT_EQ(a->size, b->size);
    EXPECT_NE(a->offset, other->offset);

    std::set<uint32_t> offsets;
    size_t stored = 0;
    // insert reports true for an offset not seen before, so a shared content is added up once,
    // however many paths point to it.
    for (const PackedFile &f : pack.files)
        if (offsets.insert(f.offset).second) stored += f.size;
    EXPECT_EQ(stored, pack.blob.size()); // nothing in the blob but distinct contents
}

TEST(Pack, TheEmbeddedFixtureIsSortedAndComplete) {
    AssetMap map = embeddedAssets();
    Pack pack = packFolder(GLINTARA_FIXTURE_DIR, 5);
    ASSERT_EQ(map.count, pack.files.size());
    // Strictly less, so this rules out duplicate paths as well as wrong order. The left side is
    // made a std::string because comparing two char pointers would compare addresses.
    for (size_t i = 0; i + 1 < map.count; ++i) EXPECT_LT(std::string(map.entries[i].path), map.entries[i + 1].path);
    for (const PackedFile &f : pack.files) {
        SCOPED_TRACE(f.path);
        const AssetEntry *e = findAsset(map, f.path);
        ASSERT_NE(e, nullptr);
        std::ifstream in(fs::path(GLINTARA_FIXTURE_DIR) / f.path, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out;
        ASSERT_TRUE(decompressAsset(map, *e, out));
        EXPECT_EQ(out, raw);
    }
}

class Folder : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs and tests out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("glintara-pack-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir / "sub"); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string &path, const std::string &content) {
        std::ofstream(dir / path, std::ios::binary) << content;
    }
};

// The build repacks exactly when this listing changes.
TEST_F(Folder, ListingChangesWithEveryChangeOfTheFolder) {
    write("index.html", "<p>one</p>");
    write("sub/a.css", "a{}");
    const std::string before = folderListing(dir);
    EXPECT_EQ(folderListing(dir), before);

    // The new text is 18 bytes instead of 10, so the listing differs even if the file system's
    // clock is too coarse to show a new write time.
    write("index.html", "<p>one, longer</p>");
    const std::string edited = folderListing(dir);
    EXPECT_NE(edited, before);

    write("sub/b.css", "b{}");
    const std::string added = folderListing(dir);
    EXPECT_NE(added, edited);

    fs::remove(dir / "sub/a.css");
    EXPECT_NE(folderListing(dir), added);
}

// The web build's compressed copies are the service's; a compressed file of its own is packed.
TEST_F(Folder, CompressedCopiesBesideAFileAreLeftOut) {
    write("index.html", "<p>one</p>");
    const std::string listing = folderListing(dir);
    write("index.html.br", "br");
    write("index.html.gz", "gz");
    // There is no sub/notes beside this one, so it counts as a file in its own right, unlike the
    // two copies of index.html.
    write("sub/notes.gz", "gz");
    Pack pack = packFolder(dir, 5);
    ASSERT_EQ(pack.files.size(), 2u);
    EXPECT_EQ(pack.files[0].path, "index.html");
    EXPECT_EQ(pack.files[1].path, "sub/notes.gz");
    // A listing line is path, size and write time, separated by tabs. The 2 is the length of "gz",
    // and the left-out copies add no line.
    EXPECT_EQ(folderListing(dir),
              listing + "sub/notes.gz\t2\t" +
                  std::to_string(fs::last_write_time(dir / "sub/notes.gz").time_since_epoch().count()) + "\n");
}

TEST_F(Folder, EmptyAndMissingFoldersPackToNothing) {
    // SetUp has made an empty sub folder here, so folders without files leave no entry either.
    EXPECT_TRUE(packFolder(dir, 5).files.empty());
    EXPECT_TRUE(packFolder(dir / "absent", 5).files.empty());
    EXPECT_EQ(folderListing(dir / "absent"), "");
}

TEST_F(Folder, EmptyFileAndOddNamesRoundTrip) {
    write("empty.txt", "");
    write("sub/with space & \"quote\".html", "<p>x</p>");
    Pack pack = packFolder(dir, 5);
    ASSERT_EQ(pack.files.size(), 2u);
    EXPECT_EQ(pack.files[0].rawSize, 0u);
    const std::string source = indexSource(pack, "/tmp/blob.bin", "embeddedAssets");
    // The name reaches the generated source only as escaped bytes.
    EXPECT_EQ(source.find("with space"), std::string::npos);
    // A space is byte 32, octal 040. The backslash is doubled here because the generated source
    // holds the escape as text.
    EXPECT_NE(source.find("with\\040space"), std::string::npos);
}

} // namespace
} // namespace glintara::embed
