// The body of POST /api/sync: refused with a reason, or a call whose every part is in range.
#include <cstdlib>

#include "service/sync_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace glintara::service;
    auto read = parseSyncRequest({reinterpret_cast<const char *>(data), size});
    if (const auto *reason = std::get_if<std::string>(&read)) {
        if (reason->empty()) std::abort();
        return 0;
    }
    const SyncCall &call = std::get<SyncRequest>(read).call;
    if (!isId(call.game) || call.delta < -kMaxDelta || call.delta > kMaxDelta || call.seq < 0) std::abort();
    return 0;
}
