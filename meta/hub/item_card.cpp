/*
 * Turns catalogue items and the wallet into shop markup. The grid renders its cards in the order
 * given. Each card first settles whether the item is owned and worn, since that decides its
 * classes, its note and the one action it may offer. The wallet is only read here; buttons carry
 * an action and an argument for the click handling.
 */
#include "meta/hub/item_card.h"

#include <algorithm>

#include "base/html.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/text_format.h"

namespace nimbra {

using glintara::escapeHtml;

bool ownsItem(const WalletRecord &wallet, const std::string &id) {
    return std::find(wallet.inv.begin(), wallet.inv.end(), id) != wallet.inv.end();
}

bool wearsItem(const WalletRecord &wallet, const CatalogueItem &item) {
    // An effect counts as worn through the wallet's fx choice or through an eq entry under its
    // slot.
    if (item.slot == "fx" && wallet.fx == item.id) return true;
    auto worn = wallet.eq.find(item.slot);
    return worn != wallet.eq.end() && worn->second == item.id;
}

std::string itemCardHtml(const CatalogueItem &item, const WalletRecord &wallet,
                         const std::optional<std::string> &running) {
    bool owned = ownsItem(wallet, item.id);
    // Requires ownership too, so an eq entry for an item missing from inv does not show as worn.
    bool worn = owned && wearsItem(wallet, item);
    std::string name = escapeHtml(item.name);
    std::string classes = "nm-item";
    if (owned) classes += " own";
    if (worn) classes += " on";
    std::string out = "<div class=\"" + classes + "\">" + paintCanvas("item:" + item.id, 96) + "<b>" + name + "</b>";
    if (item.note && !owned) out += "<small>" + escapeHtml(*item.note) + "</small>";
    bool seasonal = item.style == "season" || item.style == "night" || item.style == "deluxe";
    if (worn) {
        // Carries the slot, as unequipping empties a slot; Equip and Buy carry the item id.
        out += nmButton("nm-mini on", NmAct::Unequip, "Using", item.slot,
                        "aria-pressed=\"true\" aria-label=\"Using " + name + "\"");
    } else if (owned) {
        out += nmButton("nm-mini", NmAct::Equip, "Use", item.id, "aria-label=\"Use " + name + "\"");
    } else if (seasonal && running && item.season == running) {
        // Tested before the price, so a reward of the running season shows no Buy button even if
        // it has one.
        out += "<small class=\"nm-note\">Season reward</small>";
    } else if (item.gems) {
        std::string price = groupNumber(*item.gems);
        out += nmButton("nm-mini", NmAct::Buy, gemIcon() + price, item.id,
                        "aria-label=\"Buy " + name + " for " + price + " gems\"");
    }
    return out + "</div>";
}

std::string itemGridHtml(const std::vector<const CatalogueItem *> &items, const WalletRecord &wallet,
                         const std::optional<std::string> &running) {
    std::string out = "<div class=\"nm-grid\">";
    for (const CatalogueItem *item : items) out += itemCardHtml(*item, wallet, running);
    return out + "</div>";
}

} // namespace nimbra
