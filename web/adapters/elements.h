#pragma once
#include "base/ports/elements.h"

namespace glintara::web {

// The page's elements by id; an empty id is the body.
class WebElements : public Elements {
public:
    void append(std::string_view id, std::string_view markup) override;
    void attribute(std::string_view id, std::string_view name, std::string_view value) override;
    std::optional<std::string> value(std::string_view id) override;
    bool selectText(std::string_view id) override;
};

} // namespace glintara::web
