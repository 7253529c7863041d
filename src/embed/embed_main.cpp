// glintara-embed <folder> <out.cpp> <out.bin> <function>
// Packs the folder into a blob and the source that indexes it. Runs on every
// build; does nothing while the folder is unchanged, so the host only
// recompiles when the front-end changed.
#include "src/embed/pack.h"

#include <brotli/encode.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

static std::string readOrEmpty(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file only when its content changes, keeping its time otherwise.
static void writeIfChanged(const fs::path &file, const std::string &content) {
    if (fs::exists(file) && readOrEmpty(file) == content) return;
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

int main(int argc, char **argv) {
    if (argc != 5) {
        std::cerr << "usage: glintara-embed <folder> <out.cpp> <out.bin> <function>\n";
        return 2;
    }
    try {
        fs::path dir = argv[1], source = argv[2], blob = argv[3];
        std::string function = argv[4];
        fs::path stamp = source;
        stamp += ".stamp";
        std::string listing = glintara::embed::folderListing(dir);
        if (fs::exists(source) && fs::exists(blob) && readOrEmpty(stamp) == listing) return 0;

        glintara::embed::Pack pack = glintara::embed::packFolder(dir, BROTLI_MAX_QUALITY);
        writeIfChanged(blob, pack.blob);
        writeIfChanged(source, glintara::embed::indexSource(pack, fs::absolute(blob).string(), function));
        writeIfChanged(stamp, listing);
    } catch (const std::exception &e) {
        std::cerr << "glintara-embed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
