// Build-time side of the embedded asset set: reads a folder, compresses each
// distinct content once with Brotli and writes the C++ table that indexes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glintara::embed {

struct PackedFile {
    std::string path; // relative, "/"-separated
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t rawSize = 0;
};

struct Pack {
    std::string blob;              // compressed contents, back to back
    std::vector<PackedFile> files; // sorted by path
};

// Every regular file under dir, recursively. A missing folder gives an empty pack.
Pack packFolder(const std::filesystem::path &dir, int quality);

// The generated source: `AssetMap glintara::<function>()` over the table, and
// the blob pulled in from blobFile.
std::string indexSource(const Pack &pack, const std::string &blobFile, const std::string &function);

// What a change of the folder would change: each file's path, size and time.
std::string folderListing(const std::filesystem::path &dir);

} // namespace glintara::embed
