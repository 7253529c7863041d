/*
 * Turns a reward into markup for the panels or into a sentence for a toast. Both forms switch on
 * the reward's kind and look items up in the catalogue by id. Gem amounts are written as bare
 * digits, while coin amounts are grouped.
 */
#include "meta/hub/reward_markup.h"

#include "base/html.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/text_format.h"

namespace nimbra {
namespace {

// Inserts all three parts unchanged, so callers escape any text that comes from data.
std::string wrap(std::string_view classes, const std::string &icon, const std::string &text) {
    std::string out = "<span class=\"";
    out.append(classes).append("\">").append(icon).append(text);
    return out + "</span>";
}

} // namespace

// The pointer refers into the given vector and lasts only while that vector is alive and
// unchanged. With duplicate ids the first one wins.
const CatalogueItem *findItem(const std::vector<CatalogueItem> &items, std::string_view id) {
    for (const CatalogueItem &item : items)
        if (item.id == id) return &item;
    return nullptr;
}

std::string rewardHtml(const Reward &reward, const std::vector<CatalogueItem> &items) {
    switch (reward.kind) {
    case Reward::Kind::Gems: return wrap("nm-rw", gemIcon(), std::to_string(reward.amount)); // as is, no grouping
    case Reward::Kind::Coins: return wrap("nm-rw", coinIcon(), groupNumber(reward.amount));
    case Reward::Kind::Item:
        if (const CatalogueItem *item = findItem(items, reward.item))
            return wrap("nm-rw nm-rw-item", paintCanvas("item:" + item->id, 56),
                        "<small>" + glintara::escapeHtml(item->name) + "</small>");
        return "";
    }
    return "";
}

// Returns plain text with the names unescaped; Toasts::show escapes what it displays.
std::string rewardToast(const Reward &reward, const std::vector<CatalogueItem> &items,
                        const std::optional<std::string> &coinName) {
    switch (reward.kind) {
    case Reward::Kind::Gems: return std::string("+").append(std::to_string(reward.amount)).append(" gems");
    case Reward::Kind::Coins:
        // 1000 coins become "+1,000 coins" when the game supplies no coin name.
        return std::string("+").append(groupNumber(reward.amount)).append(" ").append(coinName.value_or("coins"));
    case Reward::Kind::Item: {
        const CatalogueItem *item = findItem(items, reward.item);
        return std::string("New: ").append(item ? item->name : std::string());
    }
    }
    return "";
}

} // namespace nimbra
