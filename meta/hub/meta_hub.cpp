/*
 * Runs the meta layer of a page from one object. init builds the store, loads the season file,
 * settles the clock, derives season, catalogue and track, and then registers page callbacks that
 * capture this, so the hub has to outlive them. The menu bar and panels are rendered from that
 * state on request. A change of file or fixed clock calls for refreshSeason and then applyFx, as
 * the effect depends on the season. Service answers arrive through callbacks and act on the state
 * as it is by then. The game's calls that read the wallet return early until init has made store_.
 */
#include "meta/hub/meta_hub.h"

#include <algorithm>

#include "meta/hub/debug_mode.h"
#include "meta/hub/debug_record.h"
#include "meta/hub/hub_art.h"
#include "meta/hub/menu_bar.h"
#include "meta/hub/notice.h"
#include "meta/hub/reward_markup.h"
#include "meta/hub/share_text.h"
#include "meta/json_text.h"
#include "meta/player_key.h"
#include "meta/client/update_check.h"
#include "meta/wallet_sig.h"

namespace nimbra {

// Members are built in the order the class declares them, so p_ and settings_ are ready when
// toasts_ and out_ take references from them; the parameters have been moved from by then.
MetaHub::MetaHub(HubPorts ports, HubSettings settings)
    : p_(std::move(ports)), settings_(std::move(settings)), toasts_(p_.page, p_.elements, p_.clock),
      out_(settings_, p_.clipboard, p_.shareSheet, p_.opener, [this](std::string_view text) { toast(text); }) {}

Instant MetaHub::now() const { return fixedNow_ ? *fixedNow_ : p_.now(); }

void MetaHub::init(glintara::MetaHooks hooks) {
    if (store_) return; // once per page
    h_ = std::move(hooks);
    // The hook is tested at each call, since a host may leave addCoins empty.
    store_ = std::make_unique<MetaStore>(p_.storage, h_.game, [this](std::int64_t n) {
        if (h_.addCoins) h_.addCoins(n);
    });
    giveSupporterItems();
    // The panel layer; the page keeps Tab inside it while it is open (data-nm-trap).
    p_.elements.append("", "<div id=\"nm\" class=\"nm-hidden\" data-nm-trap></div>");

    file_ = loadSeasonFile(p_.storage); // a damaged stored copy is kept under "nimbra.seasons.bad"
    std::string query = p_.page.query();
    debug_ = isDebugMode(query, p_.storage.keys());
    if (debug_)
        if (std::optional<std::string> id = queryParam(query, "season"))
            if (std::optional<std::string> day = debugSeasonDay(file_, *id, dayKey(now()).substr(0, 4)))
                if (std::optional<Instant> noon = localNoon(*day)) fixedNow_ = noon;
    // Needs the clock settled above, because now() picks the season. It also has to come before
    // reapplyLooks, which looks worn items up in the catalogue built here.
    refreshSeason();
    reapplyLooks();

    // The overlay's sprites and first particles are idle work: in a task of their own, so the
    // map's first frame and its HUD, asked for before, do not wait behind them.
    p_.clock.after(0, [this] { makeOverlay(); });

    p_.events.onClick([this](const glintara::PageClick &click) { onClick(click); });
    p_.events.onBodyChange([this] { paint(); });
    if (isKeyOn(p_.storage)) p_.clock.after(settings_.syncDelayMs, [this] { sync({}, nullptr); });
    // Asks for keepalive because the page may be going away. The dirty test keeps a mere switch of
    // tabs from sending an unchanged wallet.
    p_.events.onHidden([this] {
        if (isKeyOn(p_.storage) && dirty()) sync({std::nullopt, true}, nullptr);
    });
    p_.events.onKey([this](const glintara::KeyPress &key) { return onKey(key); });

    // Debug mode keeps to the season file loaded above: neither the download nor the update check
    // is started.
    if (debug_) return;
    downloadSeasons();
    if (settings_.updateCheck) p_.clock.after(settings_.updateDelayMs, [this] { checkForUpdate(); });
}

void MetaHub::makeOverlay() {
    if (p_.overlay) fx_ = std::make_unique<EffectsOverlay>(*p_.overlay);
    // Set even when there is no overlay, so that applyFx still records the chosen effect in
    // fxSetting_.
    fxMade_ = true;
    applyFx();
}

// Slots with the ids a and b yield supporter-a, supporter-b and fx-supporter. The ownership test
// means a later start gives only what the wallet lacks, such as the item of a new slot.
void MetaHub::giveSupporterItems() {
    std::vector<std::string> ids;
    for (const glintara::LookSlot &slot : h_.slots) ids.push_back("supporter-" + slot.id);
    ids.push_back("fx-supporter");
    for (const std::string &id : ids)
        if (!store_->owns(id)) store_->give(Reward::itemOf(id));
}

// Rebuilds what depends on the file and the day. The season comes first because the track is built
// from it; with no season the track is empty and data-season is set to an empty string.
void MetaHub::refreshSeason() {
    season_ = activeSeason(file_, now());
    items_ = buildCatalogue(h_.slots, file_.seasons);
    track_ = season_ ? buildTrack(*season_, h_.slots, h_.coinName) : std::vector<TrackTier>{};
    p_.elements.attribute("", "data-season", season_ ? season_->entry.id : "");
    if (!season_) return; // the colours stay as they were
    const Palette &c = season_->entry.palette;
    for (auto [name, value] : {std::pair{"--nm-base", &c.base}, std::pair{"--nm-deep", &c.deep},
                               std::pair{"--nm-light", &c.light}, std::pair{"--nm-accent", &c.accent}})
        p_.page.styleVar(":root", name, *value);
}

void MetaHub::reapplyLooks() {
    if (!h_.apply) return;
    std::map<std::string, std::string> worn = store_->s.eq; // the host's apply may not change it, but be safe
    for (const auto &[slot, id] : worn) {
        // The effect reaches the screen through applyFx and the overlay, not through the host's
        // hook.
        if (slot == "fx") continue;
        const CatalogueItem *item = findItem(items_, id);
        // An id that is not in the catalogue or not owned is passed over; its eq entry stays in
        // the wallet.
        if (item && store_->owns(id)) h_.apply(slot, glintara::LookItem{item->palette.deep, item->palette.accent});
    }
}

void MetaHub::applyFx() {
    // Calls made before makeOverlay's task has run do nothing. That task calls applyFx itself, so
    // it picks up the season current by then.
    if (!fxMade_) return;
    std::optional<SeasonEntry> running;
    if (season_) running = season_->entry;
    fxSetting_ = pickFx(store_->s, items_, file_, running);
    if (fx_) fx_->set(fxSetting_->kind, fxSetting_->palette, fxSetting_->gold);
}

// A text that is no day leaves the clock as it was. Before init the day is just stored, and init
// then picks the season by it unless a debug query sets another.
bool MetaHub::setNow(std::string_view day) {
    std::optional<Instant> noon = localNoon(day);
    if (!noon) return false;
    fixedNow_ = noon;
    if (!store_) return true;
    refreshSeason();
    applyFx();
    return true;
}

// Once per start; no stored answer may stand in for the service's.
void MetaHub::downloadSeasons() {
    if (!p_.http) return;
    glintara::HttpRequest request;
    request.url = settings_.serviceBase + "/seasons.json";
    request.noStore = true;
    p_.http->send(request, [this](const glintara::HttpResponse &response) {
        if (response.status >= 200 && response.status < 300) adoptSeasons(response.body);
    });
}

void MetaHub::adoptSeasons(const std::string &body) {
    nlohmann::json value = parseJsonText(body);
    if (value.is_discarded() || !isValidSeasonFile(value)) return;
    SeasonFile newer = seasonFileFromJson(value);
    // An equal updated value is not newer, so fetching the file already held writes and rebuilds
    // nothing.
    if (!(newer.updated > file_.updated)) return;
    // Stored first: a file that cannot be kept is not adopted either.
    if (!p_.storage.write(kSeasonsName, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) return;
    file_ = std::move(newer);
    refreshSeason();
    applyFx();
}

void MetaHub::checkForUpdate() {
    if (!p_.http) return;
    UpdateTarget target{settings_.platform, h_.game, h_.title, h_.version, settings_.serviceBase};
    UpdateUi ui{[this](const std::string &text) { notice(text); }, [this](const std::string &text) { toast(text); }};
    // The nimbra:: prefix is needed, as the member of the same name would otherwise hide the free
    // function.
    nimbra::checkForUpdate(target, {*p_.http, p_.storage, p_.hostUpdater, p_.bundles}, ui,
                           [this](const std::string &result) { updateEnded(result); });
}

void MetaHub::updateEnded(const std::string &result) {
    updateStatus_ = result;
    // rfind at position 0 is a prefix test: "error: disk full" matches, "current" does not.
    if (result.rfind("error: ", 0) == 0 && noticeShown_) {
        // The installer did not take over: without this the notice would cover the game for good.
        p_.page.remove("nm-notice");
        noticeShown_ = false;
        toast(updateFailedText(h_.title));
    }
}

std::string MetaHub::menuHtml() {
    if (!store_) return "";
    MenuBarView view;
    view.season = season_;
    if (season_) view.claimable = store_->claimable(season_->key, track_).size();
    view.dailyReady = store_->dailyReady(now());
    view.gems = store_->s.gems;
    return menuBarHtml(view);
}

void MetaHub::autoDaily() {
    // A panel that is already open is left alone, and debug sessions never get the gift panel
    // unasked.
    if (!store_ || debug_ || open_) return;
    if (store_->dailyReady(now())) open(Panel::Daily);
}

void MetaHub::points(int n) {
    if (!store_ || !season_ || n <= 0) return;
    // The count is taken before and after adding. Going from 1 to 2 shows the toast, staying at 1
    // does not, so rewards already waiting are not announced again with every gain.
    std::size_t before = store_->claimable(season_->key, track_).size();
    store_->addPoints(season_->key, n);
    if (store_->claimable(season_->key, track_).size() > before)
        toast(season_->entry.name + " reward ready! Open the season to claim it.");
}

std::string MetaHub::shareHtml(std::string_view text) { return shareButtonHtml(text); }

std::size_t MetaHub::readyCount() {
    if (!store_) return 0;
    std::size_t n = season_ ? store_->claimable(season_->key, track_).size() : 0;
    return n + (store_->dailyReady(now()) ? 1 : 0);
}

// Null when the slot is empty or its item is unknown or not owned. The item is looked up in
// items_, which refreshSeason rebuilds, so ask again instead of keeping the pointer.
const CatalogueItem *MetaHub::equipped(std::string_view slot) {
    if (!store_) return nullptr;
    auto worn = store_->s.eq.find(std::string(slot));
    if (worn == store_->s.eq.end()) return nullptr;
    const CatalogueItem *item = findItem(items_, worn->second);
    return item && store_->owns(item->id) ? item : nullptr;
}

void MetaHub::toast(std::string_view text) { toasts_.show(text); }

void MetaHub::notice(std::string_view text) {
    // Takes the earlier notice away first, so that two never stand on the page together.
    if (noticeShown_) p_.page.remove("nm-notice");
    p_.elements.append("", noticeHtml(text));
    noticeShown_ = true;
}

nlohmann::json MetaHub::debugRecord() {
    // Takes the wallet's place before init, so the record can be asked for at any time.
    static const WalletRecord kEmpty;
    return debugJson({store_ ? store_->s : kEmpty, season_, track_, items_, file_,
                      std::string(platformName(settings_.platform)), updateStatus_, dayKey(now())});
}

void MetaHub::sync(const SyncOptions &options, std::function<void(SyncResult)> done) {
    // One sync runs at a time and a refused one is not queued: done gets Offline at once, inside
    // this call. A join passes with the key off, because its key is adopted only after the answer.
    if (!store_ || !p_.http || syncing_ || (!isKeyOn(p_.storage) && !options.join)) {
        if (done) done(SyncResult::Offline);
        return;
    }
    // Set before sending, so that a callback run from inside postSync still leaves it false.
    syncing_ = true;
    // The body is the wallet of this moment; the answer merges into the wallet of its own moment.
    SyncRequest call = syncRequest(store_->s, h_.game, options.join);
    postSync({*p_.http, p_.storage, p_.secureRandom}, settings_.serviceBase, std::move(call.body), options.keepalive,
             [this, done = std::move(done), sent = call.sent, join = options.join](const PostSyncAnswer &answer) {
                 // Cleared before done runs, which lets done start another sync.
                 syncing_ = false;
                 SyncResult result = synced(answer, sent, join);
                 if (done) done(result);
             });
}

SyncResult MetaHub::synced(const PostSyncAnswer &answer, const SentSync &sent, const std::optional<std::string> &join) {
    if (answer.kind == PostSyncAnswer::Kind::Unknown) return SyncResult::Unknown;
    // Nothing was applied: the pending gems stay and go with the next sync, past the seq that came first.
    if (answer.kind == PostSyncAnswer::Kind::Stale) {
        // The larger value wins, so seq never goes back: 4 here and 7 in the answer give 7, while
        // 9 here stays 9.
        store_->s.seq = std::max(store_->s.seq, answer.lastSeq);
        store_->save();
        return SyncResult::Offline;
    }
    // An answer without a usable balance changes nothing, like no answer at all.
    if (answer.kind == PostSyncAnswer::Kind::Nothing || !mergeSync(store_->s, sent, answer.body, items_))
        return SyncResult::Offline;
    // Comes after the merge, so a join that fails never reaches adoptKey.
    if (join) adoptKey(p_.storage, *join);
    store_->save();
    // Taken from the merged wallet, as this is what dirty() compares later states with.
    lastSig_ = sig(store_->s);
    reapplyLooks();
    // An open panel still shows the wallet from before the merge, so it is rendered again.
    if (open_) reopen(tab_);
    return SyncResult::Ok;
}

// Reads store_ without a test, so it may be called only after init. lastSig_ stays empty until the
// first merged answer.
bool MetaHub::dirty() const { return !store_->s.synced || sig(store_->s) != lastSig_; }

} // namespace nimbra
