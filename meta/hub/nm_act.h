#pragma once
#include <optional>
#include <string_view>

namespace nimbra {

// What a button of the meta layer does, written into its data-nm attribute by the markup
// builders and read back once by the click dispatcher; both go through nmActName.
enum class NmAct {
    Season,
    Shop,
    Daily,
    Close,
    Claim,
    ClaimAll,
    TakeDaily,
    Tab,
    Buy,
    Equip,
    Unequip,
    Fx,
    MakeKey,
    CopyKey,
    UseKey,
    Share,
    Game
};

// The data-nm value of an action.
std::string_view nmActName(NmAct act);
// The action a data-nm value names; none for any other text.
std::optional<NmAct> parseNmAct(std::string_view name);

} // namespace nimbra
