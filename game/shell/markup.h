#pragma once
#include <string>
#include <string_view>

#include "base/html.h"
#include "game/shell/act.h"

namespace glintara {

// A real button carrying the action `a` as data-a; `extra` holds further
// attributes (already escaped), `label` is markup.
std::string button(std::string_view classes, Act a, std::string_view label, std::string_view extra = "");

// A star drawn by the style sheet: `lit` gold, otherwise dark.
std::string star(std::string_view size, bool lit);

// The dialogs' three big stars, `lit` of them gold.
std::string bigStars(int lit);

} // namespace glintara
