#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ports/meta_layer.h"
#include "meta/catalogue.h"
#include "meta/draw/effects_overlay.h"
#include "meta/fx_choice.h"
#include "meta/hub/hub_ports.h"
#include "meta/hub/hub_settings.h"
#include "meta/hub/outbound.h"
#include "meta/hub/panels.h"
#include "meta/hub/toasts.h"
#include "meta/meta_store.h"
#include "meta/client/post_sync.h"
#include "meta/season_calendar.h"
#include "meta/season_file.h"
#include "meta/track.h"

namespace nimbra {

constexpr std::string_view kSeasonsName = "nimbra.seasons";
constexpr std::string_view kNotEnoughGems = "Not enough gems yet. Claim your daily gift and season rewards.";

// The meta layer's single controller: menu bar, panel layer, toasts and notice, the painting
// of marked canvases and bars, and the extras of the game's result cards.
class MetaHub : public glintara::MetaLayer {
public:
    explicit MetaHub(HubPorts ports, HubSettings settings = {});
    MetaHub(const MetaHub &) = delete; // the page's callbacks hold on to it
    MetaHub &operator=(const MetaHub &) = delete;

    // What the game calls.
    void init(glintara::MetaHooks hooks) override;
    std::string menuHtml() override;
    void autoDaily() override;
    void points(int n) override;
    std::string shareHtml(std::string_view text) override;
    // Offered to hosts and to the key, sync and update steps.
    std::size_t readyCount();
    const CatalogueItem *equipped(std::string_view slot);
    void toast(std::string_view text);
    void notice(std::string_view text);

    // The page's events (registered by init; public for the adapters' tests).
    void onClick(const glintara::PageClick &click);
    bool onKey(const glintara::KeyPress &key);
    void paint();

    void open(Panel panel);
    void close();
    void refreshSeason();
    void applyFx();
    // The debug record's clock: 12:00 of that day; false for a text that is no day key.
    bool setNow(std::string_view dayKey);
    nlohmann::json debugRecord();
    bool debugMode() const { return debug_; }
    // The page global __nmVersion.
    const std::string &version() const { return h_.version; }
    // The update check's result, also the page global __nmUpdate.
    const std::string &updateStatus() const { return updateStatus_; }
    Instant now() const;

    // Hub state, read by the debug record and the tests.
    const MetaStore *store() const { return store_.get(); }
    const std::optional<ActiveSeason> &season() const { return season_; }
    const std::vector<TrackTier> &track() const { return track_; }
    const std::vector<CatalogueItem> &items() const { return items_; }
    const SeasonFile &file() const { return file_; }
    Panel tab() const { return tab_; }
    ShopTab shopTab() const { return shopTab_; }
    bool isOpen() const { return open_; }
    // The effect last chosen by applyFx.
    const std::optional<FxSetting> &fx() const { return fxSetting_; }

private:
    HubPorts p_;
    HubSettings settings_;
    glintara::MetaHooks h_;
    std::unique_ptr<MetaStore> store_;
    SeasonFile file_;
    std::optional<ActiveSeason> season_;
    std::vector<TrackTier> track_;
    std::vector<CatalogueItem> items_;
    std::unique_ptr<EffectsOverlay> fx_;
    bool fxMade_ = false;
    std::optional<FxSetting> fxSetting_;
    std::optional<Instant> fixedNow_;
    bool debug_ = false;
    Panel tab_ = Panel::Season;
    ShopTab shopTab_ = ShopTab::Looks;
    bool open_ = false;
    std::string opener_; // selector of the button that opened the layer, for the focus on close
    std::string updateStatus_;
    bool noticeShown_ = false;
    bool syncing_ = false;
    std::string lastSig_;
    Toasts toasts_;
    Outbound out_;

    std::string panelHtml(Panel panel);
    void reopen(Panel panel, const std::string &focus = "");
    void reapplyLooks();
    void giveSupporterItems();
    void makeOverlay();
    void downloadSeasons();
    void adoptSeasons(const std::string &body);
    void checkForUpdate();
    void updateEnded(const std::string &result);
    void sync(const SyncOptions &options, std::function<void(SyncResult)> done);
    SyncResult synced(const PostSyncAnswer &answer, const SentSync &sent, const std::optional<std::string> &join);
    bool dirty() const;

    // Actions.
    void claim(std::string_view arg);
    void claimAll();
    void takeDaily();
    void buy(std::string_view id);
    void equip(const CatalogueItem &item);
    void unequip(std::string_view slot);
    void setFx(std::string_view choice);
    void makeKey();
    void copyKey();
    void selectKey();
    void useKey();
    void addEnd(const glintara::ResultCard &card);
    void paintMarked(const glintara::MarkedCanvas &canvas, double scale);
};

} // namespace nimbra
