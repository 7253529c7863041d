/*
 * Builds the shop: a tab strip, then the body of the tab selected in the view. Three of the tabs
 * filter the catalogue by slot, style and season and hand the result to the item grid; the key tab
 * needs only the shown key. The running season's id is worked out once and passed to the filters,
 * empty when no season is on. Nothing here changes the wallet.
 */
#include "meta/hub/shop_panel.h"

#include "base/html.h"
#include "meta/hub/item_card.h"
#include "meta/hub/key_tab.h"
#include "meta/hub/markup_parts.h"

namespace nimbra {
namespace {

using glintara::escapeHtml;
using Items = std::vector<const CatalogueItem *>;

// Keeps catalogue order and returns pointers into the vector, which must stay alive and unchanged
// until the grid has been built.
template <class Keep> Items pick(const std::vector<CatalogueItem> &items, Keep keep) {
    Items out;
    for (const CatalogueItem &item : items)
        if (keep(item)) out.push_back(&item);
    return out;
}

std::string tabs(ShopTab current) {
    static constexpr std::pair<ShopTab, const char *> kTabs[] = {
        {ShopTab::Looks, "Looks"}, {ShopTab::Season, "Seasons"}, {ShopTab::Fx, "Effects"}, {ShopTab::Key, "My key"}};
    std::string out = "<div class=\"nm-tabs\" role=\"tablist\">";
    for (auto [tab, label] : kTabs) {
        bool on = tab == current;
        // The visible label and the tab's argument differ: "Seasons" sends "season", which
        // parseShopTab reads back.
        out += nmButton(on ? "nm-tab on" : "nm-tab", NmAct::Tab, label, shopTabName(tab),
                        std::string("role=\"tab\" aria-selected=\"") + (on ? "true" : "false") + "\"");
    }
    return out + "</div>";
}

std::string looksTab(const ShopView &view, const WalletRecord &wallet, const std::vector<CatalogueItem> &items,
                     const std::optional<std::string> &running) {
    std::string out;
    for (const LookSlot &slot : view.slots) {
        // Owned items are listed whatever their style, so a look that isn't sold here can still be
        // put to use.
        Items shown = pick(items, [&](const CatalogueItem &i) {
            return i.slot == slot.id && (i.style == "shop" || i.style == "supporter" || ownsItem(wallet, i.id));
        });
        out += "<h3>" + escapeHtml(slot.name) + "</h3>" + itemGridHtml(shown, wallet, running);
    }
    return out + subText("Using a look replaces the one picked in the game. Tap \"Using\" to go back to it.");
}

std::string seasonsTab(const ShopView &view, const WalletRecord &wallet, const std::vector<CatalogueItem> &items,
                       const std::optional<std::string> &running) {
    std::string out;
    if (view.season) {
        // Effects are left out because they have a tab of their own. Deluxe items do appear here,
        // but only while their season runs.
        Items now = pick(items, [&](const CatalogueItem &i) { return i.season == running && i.slot != "fx"; });
        out += "<h3>" + escapeHtml(view.season->entry.name) + " (now)</h3>" + itemGridHtml(now, wallet, running);
    }
    // The test for a season comes first because an item without one also differs from the running
    // id and would otherwise be listed. With no season running, every seasonal item passes that
    // comparison.
    Items other = pick(items, [&](const CatalogueItem &i) {
        return i.season && i.season != running && i.slot != "fx" && i.style != "deluxe";
    });
    out += "<h3>From other seasons</h3>";
    out += subText("Missed a season? Its looks come to the shop for gems when it ends.");
    return out + itemGridHtml(other, wallet, running);
}

std::string effectsTab(const WalletRecord &wallet, const std::vector<CatalogueItem> &items,
                       const std::optional<std::string> &running) {
    auto choice = [&](std::string_view arg, std::string_view label) {
        bool on = wallet.fx == arg;
        return nmButton(on ? "on" : "", NmAct::Fx, label, arg,
                        std::string("aria-pressed=\"") + (on ? "true" : "false") + "\"");
    };
    std::string out = "<div class=\"nm-seg\" role=\"group\" aria-label=\"Effects\">" + choice("auto", "This season") +
                      choice("off", "Off") + "</div>";
    out += subText("Effects fall gently over the game. Turn them off any time.");
    // A deluxe effect shows only during its own season. Checking that a season is running matters,
    // since two empty optionals compare equal and would let in a deluxe effect without a season.
    Items shown = pick(items, [&](const CatalogueItem &i) {
        return i.slot == "fx" && (i.style != "deluxe" || (running && i.season == running));
    });
    return out + itemGridHtml(shown, wallet, running);
}

} // namespace

std::string shopPanelHtml(const ShopView &view, const WalletRecord &wallet, const std::vector<CatalogueItem> &items) {
    // Stays empty between seasons, which the filters above rely on.
    std::optional<std::string> running;
    if (view.season) running = view.season->entry.id;
    std::string body = tabs(view.tab);
    switch (view.tab) {
    case ShopTab::Looks: body += looksTab(view, wallet, items, running); break;
    case ShopTab::Season: body += seasonsTab(view, wallet, items, running); break;
    case ShopTab::Fx: body += effectsTab(wallet, items, running); break;
    case ShopTab::Key: body += keyTabHtml(view.shownKey); break;
    }
    return panelBox("Shop", wallet.gems, true, body);
}

} // namespace nimbra
