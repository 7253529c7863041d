// ZIP extraction of an installer: whatever the archive says, every file written lies in the
// folder given, nothing there is a link, and the installer named is one of its files.
#include <cstdlib>
#include <filesystem>

#include "src/update/zip_extract.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, with the extraction folder inside it: anything written
// beside the extraction folder escaped it.
const fs::path &sandbox() {
    static const fs::path path = [] {
        std::string name = (fs::temp_directory_path() / "glintara-fuzz-zip-XXXXXX").string();
        if (!mkdtemp(name.data())) std::abort();
        return fs::path(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const fs::path into = sandbox() / "into";
    fs::create_directory(into);
    // Small caps keep a run's disk use small; the cap is one of the things tried.
    const glintara::update::Unpacked unpacked =
        glintara::update::extractInstaller({reinterpret_cast<const char *>(data), size}, into.string(), 1 << 20);

    for (const fs::directory_entry &entry : fs::directory_iterator(sandbox()))
        if (entry.path() != into) std::abort();
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(into))
        if (entry.is_symlink()) std::abort();
    if (!unpacked.installer.empty()) {
        const fs::path installer = fs::weakly_canonical(unpacked.installer);
        const fs::path relative = installer.lexically_relative(fs::weakly_canonical(into));
        if (relative.empty() || *relative.begin() == ".." || !fs::is_regular_file(installer)) std::abort();
    }
    fs::remove_all(into);
    return 0;
}
