#pragma once
#include "base/ports/storage.h"

namespace glintara::web {

// The page's localStorage. A browser may refuse it outright (privacy settings),
// or refuse a write when full; both count as a failed read or write.
class WebStorage : public Storage {
public:
    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view value) override;
    std::optional<std::vector<std::string>> keys() override;
};

} // namespace glintara::web
