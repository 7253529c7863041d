// glintara-engine's play script: any text is played or refused with a reason, never both.
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/engine/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::ostringstream out;
    std::optional<std::string> error = glintara::playScript({reinterpret_cast<const char *>(data), size}, out);
    if (error) {
        if (error->empty() || !out.str().empty()) std::abort();
    } else if (!nlohmann::json::accept(out.str())) {
        std::abort();
    }
    return 0;
}
