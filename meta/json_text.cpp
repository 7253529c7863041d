#include "meta/json_text.h"

namespace nimbra {

nlohmann::json parseJsonText(std::string_view text) {
    bool tooDeep = false;
    // Values below the limit are dropped as they are read, so a hostile text never builds a deep tree.
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json &) {
        using Event = nlohmann::json::parse_event_t;
        bool opens = event == Event::object_start || event == Event::array_start;
        if (opens && depth >= kMaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json value = nlohmann::json::parse(text, limit, false);
    return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : value;
}

} // namespace nimbra
