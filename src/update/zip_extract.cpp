/*
 * Unpacks a ZIP archive held in memory with libzip and reports the first installer among its
 * files. Entries are taken in archive order: the name is checked, its folders are made, and the
 * data is copied in chunks while one running total is held against the limit. The first problem
 * ends the work with its text, and files written up to then stay in the folder.
 */
#include "src/update/zip_extract.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

namespace glintara::update {
namespace {

namespace fs = std::filesystem;

// A name that stays below the folder: relative, no "..", no drive letter.
bool safeName(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string_view::npos) return false;
    // Both kinds of slash separate parts, and only a whole part of ".." is refused: "a/../b"
    // fails, "a..b" passes.
    for (size_t at = 0; at <= name.size();) {
        size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(at, end - at) == "..") return false;
        at = end + 1;
    }
    return true;
}

bool hasInstallerExtension(const std::string &name) {
    std::string ext = fs::path(name).extension().string();
    // Case is ignored, so "Setup.EXE" counts. tolower is undefined for negative values, hence the
    // cast.
    for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".exe" || ext == ".msi";
}

struct ZipCloser {
    // zip_discard closes the archive without trying to write anything back.
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

} // namespace

Unpacked extractInstaller(std::string_view archive, const std::string &folder, std::uint64_t maxBytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; it reads the caller's bytes in place, so they
    // must outlive `zip`.
    zip_source_t *source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    std::unique_ptr<zip_t, ZipCloser> zip(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!zip) {
        // An opened archive owns its source; after a failed open it still belongs to this
        // function.
        if (source) zip_source_free(source);
        // Copied before zip_error_fini, which releases the error's own text.
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return {"", "the archive cannot be read: " + text};
    }
    zip_error_fini(&error);

    // Counts across all entries, so many small files meet the limit just as one large file does.
    std::uint64_t written = 0;
    std::string installer;
    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        std::string name = raw ? raw : "";
        // An unreadable name became empty above and is refused here too, so name.back() below has
        // a character to read.
        if (!safeName(name)) return {"", "the archive names a file outside its folder: " + name};
        fs::path target = fs::path(folder) / name;
        if (name.back() == '/' || name.back() == '\\') {
            std::error_code ec;
            fs::create_directories(target, ec);
            if (ec) return {"", ec.message()};
            continue;
        }
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return {"", ec.message()};
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(zip.get(), zip_uint64_t(i), 0));
        if (!in) return {"", std::string("the archive cannot be read: ") + zip_strerror(zip.get())};
        // A second entry with the same path fails on O_EXCL and ends the unpacking.
        int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) return {"", std::strerror(errno)};
        char buffer[1 << 16];
        zip_int64_t n;
        std::string problem;
        while (problem.empty() && (n = zip_fread(in.get(), buffer, sizeof buffer)) > 0) {
            // Counted before writing, so the excess never reaches the disk: with a limit of
            // 100000, a first chunk of 65536 is written, and a second one makes 131072 and is not.
            written += std::uint64_t(n);
            if (written > maxBytes) problem = "the archive unpacks to more than the updater accepts";
            else if (write(out, buffer, size_t(n)) != n) problem = std::strerror(errno);
        }
        // The loop also ends on a negative count, which is a read error and not the end of the
        // entry.
        if (problem.empty() && n < 0)
            problem = std::string("the archive cannot be read: ") + zip_file_strerror(in.get());
        // Closed before `problem` is looked at, so both outcomes release the descriptor.
        close(out);
        if (!problem.empty()) return {"", problem};
        // Later installers are still unpacked but do not replace the first.
        if (installer.empty() && hasInstallerExtension(name)) installer = target.string();
    }
    if (installer.empty()) return {"", "binary for the current target not found in the archive"};
    return {installer, ""};
}

} // namespace glintara::update
