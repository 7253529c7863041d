// The meta layer's markup builders: text that comes from data (the season file the service
// sends, catalogue names, notices) never reaches the markup with a bare <, " or &. Every piece
// of data is wrapped in two marks that escaping leaves alone, so its stretch of the markup can
// be found and checked.
#include <cstdlib>

#include <fuzzer/FuzzedDataProvider.h>

#include "base/html.h"
#include "meta/catalogue.h"
#include "meta/hub/item_card.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/notice.h"
#include "meta/hub/reward_markup.h"
#include "meta/hub/season_panel.h"
#include "meta/track.h"

namespace {

constexpr char kOpen = '\x01', kClose = '\x02';

std::string datum(FuzzedDataProvider &input) {
    std::string text = input.ConsumeRandomLengthString(64);
    std::erase(text, kOpen);
    std::erase(text, kClose);
    return kOpen + text + kClose;
}

bool escaped(std::string_view text) {
    if (text.find_first_of("<\"") != std::string_view::npos) return false;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
            !rest.starts_with("&quot;"))
            return false;
    }
    return true;
}

// Every stretch between an opening and the next closing mark is escaped text.
void check(std::string_view markup) {
    for (std::size_t open = markup.find(kOpen); open != std::string_view::npos; open = markup.find(kOpen, open + 1)) {
        const std::size_t close = markup.find_first_of(std::string_view("\x01\x02", 2), open + 1);
        if (close == std::string_view::npos || markup[close] != kClose) continue;
        if (!escaped(markup.substr(open + 1, close - open - 1))) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace nimbra;
    FuzzedDataProvider input(data, size);

    check(glintara::escapeHtml(datum(input)));
    check(noticeHtml(datum(input)));
    check(nmButton("nm-b", NmAct::Shop, "Shop", datum(input)));
    check(paintCanvas(datum(input), 48));

    SeasonEntry entry;
    entry.id = datum(input);
    entry.name = datum(input);
    entry.kind = "event";
    entry.tagline = datum(input);
    entry.motif = datum(input);
    const std::vector<CatalogueItem> items = buildCatalogue(gameSlots(), {entry});
    WalletRecord wallet;
    for (const CatalogueItem &item : items) {
        check(itemCardHtml(item, wallet, entry.id));
        check(rewardHtml(Reward::itemOf(item.id), items));
    }
    CatalogueItem odd{.id = datum(input), .slot = datum(input), .name = datum(input)};
    odd.note = datum(input);
    odd.gems = 10;
    check(itemCardHtml(odd, wallet, std::nullopt));

    SeasonPanelView view;
    view.title = datum(input);
    view.season = ActiveSeason{
        .entry = entry, .key = datum(input), .start = "2026-12-01", .end = "2026-12-31", .days = 31, .daysLeft = 15};
    view.track = buildTrack(*view.season, gameSlots(), datum(input));
    view.next = NextEvent{.season = entry, .inDays = 3};
    check(seasonPanelHtml(view, items));
    return 0;
}
