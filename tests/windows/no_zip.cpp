// The Windows test build has no libzip (Debian packages none for mingw-w64): installers in a
// ZIP are the Linux tests' (tests/host/update); here the archive branch only reports that.
#include "src/update/zip_extract.h"

namespace glintara::update {

Unpacked extractInstaller(std::string_view, const std::string &, std::uint64_t) {
    return {"", "this test build reads no ZIP archives"};
}

} // namespace glintara::update
