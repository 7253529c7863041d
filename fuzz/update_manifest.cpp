// An update endpoint's answer: read into a manifest or refused with a reason, and a manifest's
// download is picked or refused with a reason, for the keys this program asks for and for a
// named target.
#include <cstdlib>

#include "src/update/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace glintara::update;
    const ManifestRead read = readManifest({reinterpret_cast<const char *>(data), size});
    if (!read.manifest) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    for (const std::optional<std::string> &target :
         {std::optional<std::string>{}, std::optional<std::string>{"linux"}}) {
        const DownloadPick pick = pickDownload(*read.manifest, {"linux-x86_64-deb", "linux-x86_64"}, target);
        if (pick.download.has_value() == !pick.error.empty()) std::abort();
    }
    return 0;
}
