/*
 * Builds the HTML of the dialog cards as strings from the values passed in, changing no game
 * state. Each card opens with heading(), adds its own rows and ends in a link(). Its buttons carry
 * an Act, some with a data- attribute as the argument for the press. Plain text from the caller
 * goes through escapeHtml here, while values that are already markup go in as they are.
 */
#include "game/shell/cards.h"

#include "engine/level.h"
#include "game/shell/markup.h"

namespace glintara {
namespace {

// Takes markup, so callers escape plain text first. The id is fixed and ids must be unique in a
// page, so show one card at a time.
std::string heading(std::string_view text, std::string_view classes = "") {
    std::string out = "<h2 id=\"m3-heading\"";
    if (!classes.empty()) out += " class=\"" + std::string(classes) + "\"";
    return out + ">" + std::string(text) + "</h2>";
}

std::string sub(std::string_view text) { return "<p class=\"m3-subline\">" + std::string(text) + "</p>"; }

std::string link(Act a, std::string_view text) { return button("m3-link", a, text); }

// The icon goes in as markup; only the text is escaped.
std::string goalRow(const std::vector<CardGoal> &goals) {
    std::string out = "<div class=\"m3-goalrow\">";
    for (const CardGoal &g : goals)
        out += "<div class=\"m3-cardgoal\">" + g.iconHtml + "<b>" + escapeHtml(g.text) + "</b></div>";
    return out + "</div>";
}

// Neither action is given a level number, so whoever handles the press must already know the
// level.
Act again(bool daily) { return daily ? Act::GoDaily : Act::Retry; }

} // namespace

// Level number 0 means the daily level, which gets no Hard tag and no stars. Its Play button needs
// no number, while level 12 sends data-n="12".
std::string levelCardHtml(const LevelCard &c) {
    bool daily = c.n == 0;
    std::string title = daily ? "Daily level" : "Level " + std::to_string(c.n);
    if (!daily && isHardLevel(c.n)) title += " <span class=\"m3-tag\">Hard</span>";
    // The title may hold the tag's span, so escaping it here would show the tag as text.
    std::string out = heading(title) + goalRow(c.goals);
    std::string line = std::to_string(c.moves) + " " + escapeHtml(c.moveWord);
    if (daily) line += " · same for everyone today";
    out += sub(line);
    if (!daily) out += bigStars(c.stars);
    out += daily ? button("m3-btn green big", Act::GoDaily, "Play")
                 : button("m3-btn green big", Act::Go, "Play", "data-n=\"" + std::to_string(c.n) + "\"");
    return out + link(Act::Close, "Back to map");
}

std::string resultsCardHtml(const ResultsCard &c) {
    bool daily = c.n == 0;
    std::string out = heading(daily ? "Daily level done!" : "Level " + std::to_string(c.n) + " complete!", "m3-win");
    out += bigStars(c.stars);
    out += "<div class=\"big-score\">" + escapeHtml(c.score) + "</div>";
    // An absent reward drops the line, but an empty one still prints "Reward: ".
    if (c.reward) out += sub("Reward: " + escapeHtml(*c.reward));
    out += daily ? button("m3-btn green big", Act::Close, "Back to map")
                 : button("m3-btn green big", Act::Next, "Next level");
    out += c.shareHtml;
    return out + link(again(daily), "Play again");
}

std::string loseCardHtml(const LoseCard &c) {
    std::string out =
        heading("Out of " + escapeHtml(c.moveWord), "m3-lose") + sub("So close! Still to do:") + goalRow(c.left);
    return out + button("m3-btn green big", again(c.daily), "Try again") + link(Act::Close, "Back to map");
}

std::string pauseCardHtml(bool daily) {
    return heading("Paused") + button("m3-btn green big", Act::Close, "Keep playing") +
           button("m3-btn blue", again(daily), "Start again") + link(Act::Map, "Back to map");
}

std::string settingsCardHtml(bool sound, bool music, const std::string &title, const std::string &version) {
    // The state is written twice, as a class for the styling and as aria-checked for screen
    // readers; keep both in step.
    auto toggle = [](std::string_view key, std::string_view label, bool on) {
        return button(
            on ? "m3-toggle on" : "m3-toggle", Act::Toggle, std::string(label) + "<span class=\"m3-switch\"></span>",
            "data-k=\"" + std::string(key) + "\" role=\"switch\" aria-checked=\"" + (on ? "true" : "false") + "\"");
    };
    return heading("Settings") + "<div class=\"m3-toggles\">" + toggle("sound", "Sound effects", sound) +
           toggle("music", "Music", music) + "</div>" +
           sub(escapeHtml(title) + " v" + escapeHtml(version) + " · progress saved on this device") +
           button("m3-btn blue", Act::How, "How to play") + link(Act::Close, "Close");
}

// Paragraphs are inserted as markup, so the caller must escape any plain text in them.
std::string howCardHtml(const std::vector<std::string> &paragraphs) {
    std::string out = heading("How to play") + "<div class=\"m3-how\">";
    for (const std::string &p : paragraphs) out += "<p>" + p + "</p>";
    return out + "</div>" + link(Act::Close, "Close");
}

std::string looksCardHtml(const std::vector<LookTile> &looks) {
    std::string out =
        heading("Choose a look") + sub("Each look has its own levels and difficulty.") + "<div class=\"m3-looks\">";
    for (const LookTile &t : looks) {
        // Escaped once for three uses: both picture paths and data-v. An id of "frost" gives
        // ./art/frost/t0.webp and t1.webp.
        std::string id = escapeHtml(t.id);
        std::string body = "<span class=\"m3-pics\">";
        for (const char *tile : {"t0", "t1"})
            body.append("<img alt=\"\" src=\"./art/").append(id).append("/").append(tile).append(".webp\">");
        body.append("</span><b>").append(escapeHtml(t.name)).append("</b><small>");
        body.append(escapeHtml(t.audience)).append("</small>");
        out += button(t.on ? "m3-look on" : "m3-look", Act::SetLook, body,
                      "data-v=\"" + id + "\"" + (t.on ? " aria-current=\"true\"" : ""));
    }
    return out + "</div>" + link(Act::Close, "Close");
}

} // namespace glintara
