#pragma once
#include <optional>
#include <string_view>

namespace glintara {

// What a button of the game's markup does. The markup builders write it into
// the button's data-a attribute and the shell reads it back once, when the page
// hands over a press; both go through actName, so a misspelt action cannot
// compile into a button that silently does nothing.
enum class Act {
    Play,
    Go,
    Daily,
    GoDaily,
    Close,
    Next,
    Retry,
    Pause,
    Map,
    Settings,
    How,
    Toggle,
    Looks,
    SetLook,
    Boost
};

// The data-a value of an action.
std::string_view actName(Act act);

// The action a data-a value names; none for any other text.
std::optional<Act> parseAct(std::string_view name);

} // namespace glintara
