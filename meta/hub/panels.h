#pragma once
#include <optional>
#include <string_view>

namespace nimbra {

// The three panels of the panel layer, and the shop's four tabs.
enum class Panel { Daily, Season, Shop };
enum class ShopTab { Looks, Season, Fx, Key };

std::string_view panelName(Panel panel);
std::string_view shopTabName(ShopTab tab);
// The tab a data-arg names; none for any other text.
std::optional<ShopTab> parseShopTab(std::string_view name);

} // namespace nimbra
