#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace glintara {

// The page's element tree beyond Page: the meta layer adds its own elements to the body
// (panel layer, toasts, notice), reads the key input and selects the key's text.
// An empty `id` names the page body.
class Elements {
public:
    virtual ~Elements() = default;
    // Adds the markup (already escaped) after the element's last child.
    virtual void append(std::string_view id, std::string_view markup) = 0;
    virtual void attribute(std::string_view id, std::string_view name, std::string_view value) = 0;
    // The current text of an input; nothing when there is no such input.
    virtual std::optional<std::string> value(std::string_view id) = 0;
    // Makes the element's whole text the page's selection; false when it is not showing.
    virtual bool selectText(std::string_view id) = 0;
};

} // namespace glintara
