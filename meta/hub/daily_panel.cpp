/*
 * Builds the panel's markup from the gift row and the ready flag alone; it reads no clock and
 * changes no state, so the caller must pass values that agree.
 */
#include "meta/hub/daily_panel.h"

#include "meta/daily_gift.h"
#include "meta/hub/markup_parts.h"
#include "meta/hub/reward_markup.h"

namespace nimbra {

std::string dailyPanelHtml(std::int64_t gems, bool ready, std::int64_t step) {
    // The second modulo lifts negative remainders: 8 gives 1, and -1 gives 6.
    std::int64_t row = ((step % 7) + 7) % 7; // a stored step may be anything
    // Without a gift waiting, the highlighted day is the one claimed today.
    std::int64_t current = ready ? row : (row + 6) % 7;
    std::string body = subText("A gift every day you play. Day 7 is the big one, then the week starts again.");
    body += "<div class=\"nm-days\">";
    for (std::int64_t i = 0; i < 7; ++i) {
        std::string classes = "nm-day";
        // With row 3 claimed out, days 1 to 3 are done and none is marked now; row 0 marks all
        // seven done.
        if (i < current || (i == current && !ready)) classes += " done";
        if (i == current && ready) classes += " now";
        body += "<div class=\"" + classes + "\"><small>Day " + std::to_string(i + 1) + "</small>" +
                rewardHtml(dailyGift(i), {}) + "</div>";
    }
    body += "</div>";
    body += ready ? bigButton(NmAct::TakeDaily, "Claim today's gift") : subText("Claimed today. Come back tomorrow!");
    body += linkButton(NmAct::Shop, "Spend gems in the shop");
    return panelBox("Daily gift", gems, false, body);
}

} // namespace nimbra
