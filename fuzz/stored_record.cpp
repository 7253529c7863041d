// The stored-record loader: any text gives an object within the limits, a text that parses whole
// within them is used as it is, and a text not used whole is kept under "<key>.bad" first.
#include <cstdlib>

#include "base/stored_record.h"
#include "tests/support/storage_fake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using nlohmann::json;
    const std::string text(reinterpret_cast<const char *>(data), size);
    static constexpr std::string_view kKnown[] = {"v", "top", "gems"};

    glintara::FakeStorage storage;
    storage.values["r"] = text;
    const glintara::StoredRecord record = glintara::loadStoredRecord(storage, "r", kKnown);
    if (!record.value.is_object() || glintara::jsonDepth(record.value.dump()) > glintara::kMaxRecordDepth) std::abort();

    const json whole = json::parse(text, nullptr, false);
    const bool usable = !whole.is_discarded() && whole.is_object() && text.size() <= glintara::kMaxRecordBytes &&
                        glintara::jsonDepth(text) <= glintara::kMaxRecordDepth;
    if (usable && (!record.whole || record.value != whole)) std::abort();
    if (!record.whole && !text.empty() && storage.values["r.bad"] != text) std::abort();
    return 0;
}
