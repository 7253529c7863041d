/*
 * Turns button actions into the names used in the markup and back again, with one switch serving
 * both directions.
 */
#include "game/shell/act.h"

#include "base/enum_names.h"

namespace glintara {

std::string_view actName(Act act) {
    switch (act) {
    case Act::Play: return "play";
    case Act::Go: return "go";
    case Act::Daily: return "daily";
    case Act::GoDaily: return "godaily";
    case Act::Close: return "close";
    case Act::Next: return "next";
    case Act::Retry: return "retry";
    case Act::Pause: return "pause";
    case Act::Map: return "map";
    case Act::Settings: return "settings";
    case Act::How: return "how";
    case Act::Toggle: return "toggle";
    case Act::Looks: return "looks";
    case Act::SetLook: return "setlook";
    case Act::Boost: return "boost";
    }
    return "";
}

// Act::Boost is the enum's last value; an action added after it has to take its place here.
std::optional<Act> parseAct(std::string_view name) { return parseByName(name, Act::Boost, actName); }

} // namespace glintara
