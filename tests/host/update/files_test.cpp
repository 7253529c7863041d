// What the updater writes to disk: ZIP extraction confined to its folder, the
// private temporary folder, and the Linux program replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>

#include "src/update/linux_install.h"
#include "src/update/temp_files.h"
#include "src/update/zip_extract.h"
#include "tests/host/update/update_fixture.h"

namespace glintara::update {
namespace {

namespace fs = std::filesystem;

// A ZIP archive of the given (name, content) entries, made with libzip.
std::string zipOf(const std::vector<std::pair<std::string, std::string>> &entries) {
    TempDir dir;
    fs::path file = dir.path() / "a.zip";
    int error = 0;
    zip_t *zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto &[name, content] : entries) {
        // The final 0 leaves the buffer with the caller, and libzip reads it only when the archive
        // is closed. The entries must therefore stay alive and unchanged until zip_close below.
        zip_source_t *source = zip_source_buffer(zip, content.data(), content.size(), 0);
        zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // Closing is what writes the archive to disk, so it has to come before the file is read back.
    zip_close(zip);
    return readFile(file);
}

// Lists regular files as paths relative to the root. Directory order is unspecified, so the list
// is sorted to be comparable.
std::vector<std::string> filesBelow(const fs::path &root) {
    std::vector<std::string> out;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(UpdateZip, TakesTheFirstInstallerInTheArchive) {
    // The ending is matched without regard to case (.MSI), in subfolders too, and the first match
    // wins over later.exe. A name like glintara.exe.sig is not an installer, because only the
    // final extension counts.
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string installer, error;
    } cases[] = {
        {{{"glintara_0.3.4_x64-setup.exe", "MZ installer"}}, "glintara_0.3.4_x64-setup.exe", ""},
        {{{"readme.txt", "r"}, {"sub/glintara.MSI", "msi"}, {"later.exe", "MZ"}}, "sub/glintara.MSI", ""},
        {{{"readme.txt", "r"}, {"glintara.exe.sig", "s"}},
         "",
         "binary for the current target not found in the archive"},
    };
    for (const Case &c : cases) {
        TempDir out;
        Unpacked u = extractInstaller(zipOf(c.entries), out.path().string());
        EXPECT_EQ(u.error, c.error);
        EXPECT_EQ(u.installer, c.installer.empty() ? "" : (out.path() / c.installer).string());
        // The installer is the second entry in the three-entry archive and the only one in the
        // single-entry archive, hence index 1 or 0.
        if (!c.installer.empty()) { EXPECT_EQ(readFile(u.installer), c.entries[c.entries.size() > 1 ? 1 : 0].second); }
    }
}

TEST(UpdateZip, WritesNothingOutsideItsFolder) {
    TempDir parent;
    // Unpacking goes one level below the temporary folder, so a file that climbed out with ".."
    // would land in parent, where filesBelow can see it.
    fs::path out = parent.path() / "unpacked";
    fs::create_directories(out);
    for (const char *name : {"../escaped.exe", "a/../../escaped.exe", "/tmp/glintara-absolute.exe", "..\\escaped.exe",
                             "C:\\Windows\\escaped.exe"}) {
        Unpacked u = extractInstaller(zipOf({{name, "MZ"}}), out.string());
        // Backslash and drive-letter names are refused on Linux too, although a backslash is an
        // ordinary file name character there.
        EXPECT_EQ(u.error, std::string("the archive names a file outside its folder: ") + name);
        EXPECT_EQ(u.installer, "");
    }
    EXPECT_FALSE(fs::exists("/tmp/glintara-absolute.exe"));
    EXPECT_EQ(filesBelow(parent.path()), std::vector<std::string>{});

    // A link already in the folder is not followed.
    fs::create_symlink(parent.path() / "target.exe", out / "setup.exe");
    // The link points to a file that does not exist, so following it would create target.exe. The
    // expected text is the system's message for a name that is already taken.
    EXPECT_EQ(extractInstaller(zipOf({{"setup.exe", "MZ"}}), out.string()).error, "File exists");
    EXPECT_FALSE(fs::exists(parent.path() / "target.exe"));
}

TEST(UpdateZip, StopsAtTheUnpackedLimitWhateverTheHeadersSay) {
    TempDir out;
    std::string big(3000, 'z'); // compresses to a few bytes
    // The first entry unpacks to 3000 bytes against a limit of 2048, so extraction ends there and
    // setup.exe, though small, is never reached.
    Unpacked u = extractInstaller(zipOf({{"a.bin", big}, {"setup.exe", "MZ"}}), out.path().string(), 2048);
    EXPECT_EQ(u.error, "the archive unpacks to more than the updater accepts");
    EXPECT_FALSE(fs::exists(out.path() / "setup.exe"));
    // A result of 0 from rfind with start position 0 means the text begins with this prefix; what
    // follows it is left unchecked.
    EXPECT_EQ(
        extractInstaller("PK\x03\x04 not really", out.path().string()).error.rfind("the archive cannot be read", 0),
        0u);
}

TEST(UpdateTempFiles, APrivateFolderAndInstallerNames) {
    TempDir base;
    // The variable applies to the whole process, so it is removed again as soon as both folders
    // exist.
    setenv("TMPDIR", base.path().c_str(), 1);
    TempFolder a = makeUpdaterFolder(), b = makeUpdaterFolder();
    unsetenv("TMPDIR");
    ASSERT_EQ(a.error, "");
    EXPECT_NE(a.path, b.path);
    std::string name = fs::path(a.path).filename().string();
    EXPECT_EQ(name.rfind("glintara-updater-", 0), 0u);
    // The prefix has 17 characters and the random part 6, which makes 23.
    EXPECT_EQ(name.size(), std::string("glintara-updater-").size() + 6);
    struct stat st {};
    ASSERT_EQ(stat(a.path.c_str(), &st), 0);
    // Only the owner may list, enter or write the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::string exe = installerFileName("0.3.4", false), msi = installerFileName("0.3.4", true);
    EXPECT_EQ(exe.rfind("glintara-0.3.4-installer-", 0), 0u);
    EXPECT_EQ(exe.substr(exe.size() - 4), ".exe");
    EXPECT_EQ(msi.substr(msi.size() - 4), ".msi");
    // Asks for a second name with the same version and compares it up to the extension. The two
    // must differ in their random part.
    EXPECT_NE(exe.substr(0, exe.size() - 4), installerFileName("0.3.4", false).substr(0, exe.size() - 4));

    setenv("TMPDIR", (base.path() / "missing").c_str(), 1);
    EXPECT_EQ(makeUpdaterFolder().error, "failed to create temporary directory");
    unsetenv("TMPDIR");
}

// The length counts the 0x7f byte and the 15 characters after it. The literal is split so that the
// E is not read as part of the hex escape.
const std::string kNewProgram = std::string("\x7f"
                                            "ELF new program",
                                            16);

TEST(UpdateLinuxInstall, ReplacesAWritableProgramInOneStep) {
    TempDir dir;
    fs::path program = dir.path() / "glintara";
    writeFile(program, "\x7f"
                       "ELF old program");
    // Starts at mode 0700, so the 0755 found afterwards must have been set by the replacement and
    // not carried over.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    struct stat old {};
    ASSERT_EQ(stat(program.c_str(), &old), 0);

    ASSERT_EQ(replaceProgram(kNewProgram, program.string(), false), "");
    EXPECT_EQ(readFile(program), kNewProgram);
    struct stat st {};
    stat(program.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_NE(st.st_ino, old.st_ino); // a new file renamed over the name, not the old one rewritten
    // No temporary file may remain beside the program.
    EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{"glintara"});
}

TEST(UpdateLinuxInstall, LeavesTheProgramAloneWhenItCannot) {
    // The first case has a valid file and a writable folder, so the packaged flag alone must cause
    // the refusal. The second reaches the same message through the folder's permissions.
    struct Case {
        const char *name;
        std::string file;
        bool packaged, writable;
        const char *error;
    } cases[] = {
        {"installed from the package", kNewProgram, true, true,
         "glintara was installed by the system's package manager; update it there"},
        {"installed where the user cannot write", kNewProgram, false, false,
         "glintara was installed by the system's package manager; update it there"},
        {"not a program", "MZ a Windows installer", false, true, "invalid updater binary format"},
        {"empty", "", false, true, "invalid updater binary format"},
    };
    for (const Case &c : cases) {
        if (!c.writable && geteuid() == 0) continue; // root writes everywhere
        TempDir dir;
        fs::path program = dir.path() / "glintara";
        writeFile(program, "\x7f"
                           "ELF old program");
        // Write access is taken from the folder, not the file, because creating a new file and
        // renaming it over the old name needs permission on the folder.
        if (!c.writable) fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(replaceProgram(c.file, program.string(), c.packaged), c.error) << c.name;
        // Write access is restored before the checks so that the folder can be emptied afterwards.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(readFile(program), "\x7f"
                                     "ELF old program")
            << c.name;
        EXPECT_EQ(filesBelow(dir.path()), std::vector<std::string>{"glintara"}) << c.name;
    }
}

} // namespace
} // namespace glintara::update
