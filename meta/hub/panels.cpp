#include "meta/hub/panels.h"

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
    for (int i = 0; i <= static_cast<int>(ShopTab::Key); ++i)
        if (shopTabName(static_cast<ShopTab>(i)) == name) return static_cast<ShopTab>(i);
    return std::nullopt;
}

} // namespace nimbra
