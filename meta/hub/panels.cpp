/*
 * Gives panels and shop tabs the fixed names used in markup, and reads tab names back through the
 * same switch.
 */
#include "meta/hub/panels.h"

#include "base/enum_names.h"

namespace nimbra {

std::string_view panelName(Panel panel) {
    switch (panel) {
    case Panel::Daily: return "daily";
    case Panel::Season: return "season";
    case Panel::Shop: return "shop";
    }
    return "";
}

std::string_view shopTabName(ShopTab tab) {
    switch (tab) {
    case ShopTab::Looks: return "looks";
    case ShopTab::Season: return "season";
    case ShopTab::Fx: return "fx";
    case ShopTab::Key: return "key";
    }
    return "";
}

std::optional<ShopTab> parseShopTab(std::string_view name) {
    // Key is passed as the last enumerator; a tab added behind it must take its place.
    return glintara::parseByName(name, ShopTab::Key, shopTabName);
}

} // namespace nimbra
