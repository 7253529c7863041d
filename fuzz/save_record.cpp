// The game's save: any stored text gives a record, and writing that record and reading it back
// gives the same text.
#include <cstdlib>

#include "game/save/save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const glintara::SaveRecord record = glintara::parseSave({reinterpret_cast<const char *>(data), size});
    if (record.top < 1 || record.top > glintara::kMaxTop) std::abort();
    const std::string written = glintara::saveText(record);
    if (glintara::saveText(glintara::parseSave(written)) != written) std::abort();
    return 0;
}
