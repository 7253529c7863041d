/*
 * Maps button actions to the short names stored in the markup and back, with one switch serving
 * both directions.
 */
#include "meta/hub/nm_act.h"

#include "base/enum_names.h"

namespace nimbra {

std::string_view nmActName(NmAct act) {
    switch (act) {
    case NmAct::Season: return "season";
    case NmAct::Shop: return "shop";
    case NmAct::Daily: return "daily";
    case NmAct::Close: return "close";
    case NmAct::Claim: return "claim";
    case NmAct::ClaimAll: return "claim-all";
    case NmAct::TakeDaily: return "take-daily";
    case NmAct::Tab: return "tab";
    case NmAct::Buy: return "buy";
    case NmAct::Equip: return "equip";
    case NmAct::Unequip: return "unequip";
    case NmAct::Fx: return "fx";
    case NmAct::MakeKey: return "makekey";
    case NmAct::CopyKey: return "copykey";
    case NmAct::UseKey: return "usekey";
    case NmAct::Share: return "share";
    case NmAct::Game: return "game";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "";
}

// Game is passed as the last enumerator, so one appended after it has to replace it here.
std::optional<NmAct> parseNmAct(std::string_view name) { return glintara::parseByName(name, NmAct::Game, nmActName); }

} // namespace nimbra
