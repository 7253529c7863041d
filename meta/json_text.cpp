#include "meta/json_text.h"

#include "base/stored_record.h"

namespace nimbra {

// The depth is measured by a scan that keeps no stack, so a hostile text never builds a deep tree.
nlohmann::json parseJsonText(std::string_view text) {
    if (glintara::jsonDepth(text) > kMaxJsonDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace nimbra
