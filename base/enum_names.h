#pragma once
#include <optional>
#include <string_view>

namespace glintara {

// The value of an enumeration, numbered 0 to `last`, whose name `nameOf` gives; none for any
// other text. The enumeration's name switch stays its one table.
template <class E> std::optional<E> parseByName(std::string_view name, E last, std::string_view (*nameOf)(E)) {
    for (int i = 0; i <= static_cast<int>(last); ++i)
        if (nameOf(static_cast<E>(i)) == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace glintara
