/*
 * Draws the season panel from a ready-made view: a hero block with the progress bar, then one
 * column per track tier, then the closing buttons. It changes no state. Tier state is worked out
 * here from the player's points and the lists of claimed tiers, while the number of claimable
 * rewards comes counted in the view.
 */
#include "meta/hub/season_panel.h"

#include <algorithm>

#include "base/html.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/reward_markup.h"
#include "meta/hub/text_format.h"

namespace nimbra {
namespace {

using glintara::escapeHtml;

// The lists hold zero-based tier indexes, not the tier numbers shown to the player.
bool claimed(const std::vector<std::int64_t> &list, std::size_t i) {
    return std::find(list.begin(), list.end(), static_cast<std::int64_t>(i)) != list.end();
}

// A claimed reward shows a tick even if its tier is no longer reached; an unclaimed one gets a
// button only once reached.
std::string cell(const std::optional<Reward> &reward, bool prem, bool done, bool reached, std::size_t i,
                 const std::vector<CatalogueItem> &items) {
    if (!reward) return "<div class=\"nm-cell empty\"></div>";
    std::string classes = "nm-cell";
    if (prem) classes += " prem";
    if (done) classes += " done";
    std::string out = "<div class=\"" + classes + "\">" + rewardHtml(*reward, items);
    std::string tier = std::to_string(i + 1);
    if (done) {
        out += "<i class=\"nm-tick\" role=\"img\" aria-label=\"Claimed\"></i>";
    } else if (reached) {
        std::string name = prem ? "Claim the gold reward of tier " + tier : "Claim the reward of tier " + tier;
        // The argument is the zero-based index plus the row: the gold reward of tier 3 is "2:p",
        // the free one "2:f".
        out += nmButton("nm-mini", NmAct::Claim, "Claim", std::to_string(i) + (prem ? ":p" : ":f"),
                        "aria-label=\"" + name + "\"");
    }
    return out + "</div>";
}

} // namespace

std::string seasonPanelHtml(const SeasonPanelView &view, const std::vector<CatalogueItem> &items) {
    if (!view.season) return panelBox("Seasons", view.gems, false, subText("No season is running right now."));
    const ActiveSeason &s = *view.season;
    std::int64_t pts = view.progress.pts;
    // At least 1, so that an empty track or a last tier at zero points can't cause a division by
    // zero.
    double last = view.track.empty() ? 1 : std::max(1, view.track.back().pts);
    // Points beyond the last tier leave the bar full. With 150 points and a last tier at 600 the
    // fill is 0.25.
    double fill = std::min(1.0, static_cast<double>(pts) / last);

    std::string body = "<div class=\"nm-hero\">" + paintCanvas("motif:" + s.entry.id, 88) + "<div>";
    body += "<b>" + escapeHtml(s.entry.tagline) + "</b>";
    body += "<small>" + daysText(s.daysLeft) + " left · " + groupNumber(pts) + " season points</small>";
    body += "<div class=\"nm-bar2\"><i class=\"nm-fill\" data-nm-fill=\"" + fractionText(fill) + "\"></i></div>";
    body += "<small>Play " + escapeHtml(view.title) +
            " to earn points: finish games and levels, and claim your daily gift.</small></div></div>";

    body += "<div class=\"nm-track\">";
    for (std::size_t i = 0; i < view.track.size(); ++i) {
        const TrackTier &t = view.track[i];
        bool reached = pts >= t.pts;
        body += std::string("<div class=\"nm-tier") + (reached ? " on" : "") + "\"><b>" + std::to_string(i + 1) +
                "</b><small>" + groupNumber(t.pts) + " pts</small>";
        body += cell(t.free, false, claimed(view.progress.free, i), reached, i, items);
        body += cell(t.premium, true, claimed(view.progress.prem, i), reached, i, items);
        body += "</div>";
    }
    body += "</div>";
    // A single claimable reward already has its own button in the track, so this one starts at
    // two.
    if (view.claimable > 1) body += bigButton(NmAct::ClaimAll, "Claim all rewards");
    if (view.next)
        body += subText("Next event: <b>" + escapeHtml(view.next->season.name) + "</b> in " +
                        daysText(view.next->inDays) + ".");
    body += linkButton(NmAct::Shop, "Open the shop");
    return panelBox(escapeHtml(s.entry.name) + " season", view.gems, true, body);
}

} // namespace nimbra
