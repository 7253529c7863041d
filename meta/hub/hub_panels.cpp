// The panel layer: opening, rendering from the current state, closing.
#include "meta/hub/daily_panel.h"
#include "meta/hub/meta_hub.h"
#include "meta/hub/season_panel.h"
#include "meta/hub/shop_panel.h"
#include "meta/player_key.h"

namespace nimbra {

constexpr std::string_view kPanelSelector = "#nm .nm-panel";

std::string MetaHub::panelHtml(Panel panel) {
    switch (panel) {
    case Panel::Daily: return dailyPanelHtml(store_->s.gems, store_->dailyReady(now()), store_->s.daily.step);
    case Panel::Season: {
        SeasonPanelView view;
        view.gems = store_->s.gems;
        view.title = h_.title;
        view.season = season_;
        view.track = track_;
        if (season_) {
            view.progress = store_->season(season_->key);
            view.claimable = store_->claimable(season_->key, track_).size();
        }
        view.next = nextEvent(file_, now());
        return seasonPanelHtml(view, items_);
    }
    case Panel::Shop: {
        ShopView view;
        view.tab = shopTab_;
        view.slots = h_.slots;
        view.season = season_;
        // Showing the key tab while the key is on makes the key if there is none yet.
        if (shopTab_ == ShopTab::Key && isKeyOn(p_.storage))
            view.shownKey = displayKey(getPlayerKey(p_.storage, p_.secureRandom));
        return shopPanelHtml(view, store_->s, items_);
    }
    }
    return "";
}

void MetaHub::open(Panel panel) {
    if (!store_) return;
    if (!open_ && h_.onOpen) h_.onOpen();
    tab_ = panel;
    p_.page.setClass("nm", "nm-open");
    p_.page.html("nm", panelHtml(panel));
    open_ = true;
    p_.page.focus(kPanelSelector);
}

void MetaHub::reopen(Panel panel, const std::string &focus) {
    open(panel);
    // Back on the control just used when it is still there; otherwise the panel keeps the focus.
    if (!focus.empty()) p_.page.focus(focus);
}

void MetaHub::close() {
    if (!open_) return;
    p_.page.setClass("nm", "nm-hidden");
    p_.page.html("nm", "");
    open_ = false;
    if (h_.onClose) h_.onClose(); // the game draws its menu bar again, with a fresh opener button
    if (!opener_.empty()) p_.page.focus(opener_);
    opener_.clear();
}

} // namespace nimbra
