// The data-nm dispatcher and what each action does.
#include <cstdint>
#include <optional>

#include "base/whole_number.h"
#include "meta/hub/meta_hub.h"
#include "meta/hub/nm_act.h"
#include "meta/hub/reward_markup.h"
#include "meta/player_key.h"

namespace nimbra {
namespace {

// An attribute value inside a CSS selector's double quotes.
std::string cssQuoted(std::string_view text) {
    std::string out;
    for (char c : text) {
        // A backslash goes before each quote or backslash, so the value cannot end the quoted
        // string early.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Describes the clicked control by its attributes, so it can be found again by selector. Action x
// with argument y under "#nm " gives #nm [data-nm="x"][data-arg="y"]; an empty argument adds no
// condition.
std::string controlSelector(std::string_view prefix, const glintara::PageClick &click) {
    std::string out = std::string(prefix) + "[data-nm=\"" + cssQuoted(click.action) + "\"]";
    if (!click.arg.empty()) out += "[data-arg=\"" + cssQuoted(click.arg) + "\"]";
    return out;
}

} // namespace

// Most actions change the wallet first and redraw the panel after, so the new markup shows the
// result.
void MetaHub::onClick(const glintara::PageClick &click) {
    if (click.onLayer) {
        close(); // the dimmed backdrop around the panel
        return;
    }
    std::optional<NmAct> act = parseNmAct(click.action);
    // The cases below use store_ without testing it, so nothing may be dispatched before it
    // exists.
    if (!act || !store_) return;
    std::string inPanel = controlSelector("#nm ", click);
    auto openFromOutside = [&](Panel panel) {
        // Recorded only when no panel is open: going from one panel to another keeps the control
        // that opened the first.
        if (!open_) opener_ = controlSelector("", click);
        open(panel);
    };
    switch (*act) {
    case NmAct::Season: openFromOutside(Panel::Season); break;
    case NmAct::Shop: openFromOutside(Panel::Shop); break;
    case NmAct::Daily: openFromOutside(Panel::Daily); break;
    case NmAct::Close: close(); break;
    case NmAct::Claim:
        claim(click.arg);
        reopen(Panel::Season);
        break;
    case NmAct::ClaimAll:
        claimAll();
        reopen(Panel::Season);
        break;
    case NmAct::TakeDaily:
        takeDaily();
        reopen(Panel::Daily);
        break;
    case NmAct::Tab:
        // An unknown tab name keeps the current tab; the shop is redrawn either way.
        if (std::optional<ShopTab> tab = parseShopTab(click.arg)) shopTab_ = *tab;
        reopen(Panel::Shop, inPanel);
        break;
    case NmAct::Buy:
        buy(click.arg);
        reopen(Panel::Shop);
        break;
    case NmAct::Equip: {
        const CatalogueItem *item = findItem(items_, click.arg);
        // The id comes from the page's markup, so it must name a catalogue item that the wallet
        // owns. Otherwise the panel is only redrawn.
        if (item && store_->owns(item->id)) equip(*item);
        reopen(tab_);
        break;
    }
    case NmAct::Unequip:
        unequip(click.arg);
        reopen(tab_);
        break;
    case NmAct::Fx:
        setFx(click.arg);
        reopen(tab_, inPanel);
        break;
    case NmAct::MakeKey: makeKey(); break;
    case NmAct::CopyKey: copyKey(); break;
    case NmAct::UseKey: useKey(); break;
    case NmAct::Share: out_.share(click.arg, h_.game, h_.title); break;
    case NmAct::Game:
        // Only the listed games: the address must be one the host's allow-list knows.
        for (const Sibling &s : settings_.siblings)
            if (s.id == click.arg && s.id != h_.game) out_.openGame(s.id);
        break;
    }
}

// Returns true when the hub has used the key. Escape is tested before text input, so it closes the
// panel even while a key is being typed.
bool MetaHub::onKey(const glintara::KeyPress &key) {
    if (!open_) return false;
    if (key.key == "Escape") {
        close();
        return true;
    }
    // Typing a key never reaches the game's keyboard handling.
    if (key.inLayer && key.textInput) {
        if (key.key == "Enter") useKey();
        return true;
    }
    return false;
}

// The argument is a tier index, a colon and the column: "3:p" claims tier 3 of the premium column,
// "3:f" the free one. Anything malformed is dropped without a toast, as is a claim the store
// answers with no reward.
void MetaHub::claim(std::string_view arg) {
    if (!season_) return;
    std::size_t colon = arg.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view column = arg.substr(colon + 1);
    if (column != "p" && column != "f") return;
    std::optional<std::int64_t> i = glintara::wholeNumber<std::int64_t>(arg.substr(0, colon));
    if (!i) return;
    if (std::optional<Reward> reward = store_->claim(season_->key, track_, *i, column == "p"))
        toast(rewardToast(*reward, items_, h_.coinName));
}

void MetaHub::claimAll() {
    if (!season_) return;
    for (const Claimable &c : store_->claimable(season_->key, track_))
        store_->claim(season_->key, track_, static_cast<std::int64_t>(c.i), c.premium);
    toast("All rewards claimed!");
}

// The store decides whether a gift is due and returns none if not, so a repeated click gives
// neither a toast nor points. The five points need a running season.
void MetaHub::takeDaily() {
    std::optional<Reward> reward = store_->claimDaily(now());
    if (!reward) return;
    toast(rewardToast(*reward, items_, h_.coinName));
    if (season_) points(5);
}

void MetaHub::buy(std::string_view id) {
    const CatalogueItem *item = findItem(items_, id);
    if (item && store_->owns(item->id)) {
        equip(*item); // never sold twice
        return;
    }
    // The order matters: spend comes last in the chain, so gems are taken only for a known item
    // with a price. The other failures share its toast.
    if (!item || !item->gems || !store_->spend(*item->gems)) {
        toast(kNotEnoughGems);
        return;
    }
    // Reached only after the gems are spent; the item must be in the wallet before it is put on.
    store_->give(Reward::itemOf(item->id));
    toast(item->name + " is yours!");
    equip(*item);
}

// An effect is recorded twice, as the slot's item and as the choice in s.fx, and then applied by
// the hub. Other slots go to the host's callback, if it has one, with two colours of the item's
// palette.
void MetaHub::equip(const CatalogueItem &item) {
    if (item.slot == "fx") {
        store_->s.fx = item.id;
        store_->equip("fx", item.id);
        applyFx();
        return;
    }
    store_->equip(item.slot, item.id);
    if (h_.apply) h_.apply(item.slot, glintara::LookItem{item.palette.deep, item.palette.accent});
}

void MetaHub::unequip(std::string_view slot) {
    store_->equip(slot, std::nullopt);
    if (slot == "fx") {
        // "auto" hands the effect back to the running season; "off" would turn that off as well.
        store_->s.fx = "auto";
        store_->save();
        applyFx();
        return;
    }
    // The store takes the slot as given, but the host is told only about slots it listed itself.
    for (const glintara::LookSlot &s : h_.slots)
        if (s.id == slot && h_.apply) h_.apply(slot, std::nullopt);
}

void MetaHub::setFx(std::string_view choice) {
    // Only the two choices that are not items pass here; an item's id gets into s.fx through
    // equip. The item in the slot is left alone.
    if (choice != "auto" && choice != "off") return;
    store_->s.fx = std::string(choice);
    store_->save();
    applyFx();
}

void MetaHub::makeKey() {
    // The key is switched on before the shop is redrawn and the sync begins, so both run with it
    // on.
    setKeyOn(p_.storage);
    shopTab_ = ShopTab::Key;
    reopen(Panel::Shop);
    // Again when the sync ends, whether or not the player closed the shop meanwhile.
    sync({}, [this](SyncResult) { reopen(Panel::Shop); });
}

void MetaHub::copyKey() {
    std::string shown = displayKey(getPlayerKey(p_.storage, p_.secureRandom));
    // Selecting the text for a manual copy is the fallback both here and when the write itself
    // fails, which is known only in the callback.
    if (!p_.clipboard.available()) {
        selectKey();
        return;
    }
    p_.clipboard.writeText(shown, [this](bool ok) {
        if (ok) toast("Key copied. Keep it somewhere safe.");
        else selectKey();
    });
}

void MetaHub::selectKey() {
    if (p_.elements.selectText("nm-keytext")) toast("Key selected: copy it with your device.");
}

// Checks run from cheap to costly: the field exists, the text has a key's form, it is not already
// this device's key, and only then the sync. Its callback reports the result, and only success
// opens the shop.
void MetaHub::useKey() {
    std::optional<std::string> typed = p_.elements.value("nm-keyin");
    if (!typed) return;
    std::optional<std::string> key = normaliseKey(*typed);
    if (!key) {
        toast("That does not look like a nimbra key. It starts with NIM-.");
        return;
    }
    if (isKeyOn(p_.storage) && *key == getPlayerKey(p_.storage, p_.secureRandom)) {
        toast("That is already this device's key.");
        return;
    }
    toast("Checking your key…");
    sync({*key, false}, [this](SyncResult result) {
        switch (result) {
        case SyncResult::Unknown: toast("That key was not found. Check it and try again."); break;
        case SyncResult::Offline: toast("No connection right now. Try again in a moment."); break;
        case SyncResult::Ok:
            toast("Welcome back! Your things from that key are here.");
            shopTab_ = ShopTab::Key;
            open(Panel::Shop);
            break;
        }
    });
}

} // namespace nimbra
