/*
 * Builds the body of the key tab in one of two forms, chosen by whether a key is passed in. With a
 * key it shows the text and a copy button, without one the offer to make it. The field for a key
 * from another device follows in both cases.
 */
#include "meta/hub/key_tab.h"

#include "base/html.h"
#include "meta/hub/markup_parts.h"

namespace nimbra {

std::string keyTabHtml(const std::optional<std::string> &shownKey) {
    std::string out;
    if (shownKey) {
        out += "<div class=\"nm-key\"><small>Your nimbra key</small><b id=\"nm-keytext\">" +
               glintara::escapeHtml(*shownKey) + "</b>" + bigButton(NmAct::CopyKey, "Copy key") + "</div>";
        out += subText("Your key works on any device (browser, Windows or Android) and in every nimbra game you "
                       "play, and it carries your gems and season progress. <b>Keep it private</b>: anyone with "
                       "your key gets your things.");
    } else {
        out += subText("Get a free nimbra key to keep your gems, looks and season progress safe and use them on any "
                       "device. No email or password needed.");
        out += bigButton(NmAct::MakeKey, "Get my nimbra key");
    }
    out += "<h3>Have a key from another device?</h3>";
    // The placeholder form is 27 characters long (3 + 4 × 6), so a limit of 40 leaves room for
    // stray spaces around a pasted key.
    out += "<div class=\"nm-keyin\"><input id=\"nm-keyin\" type=\"text\" autocomplete=\"off\" "
           "autocapitalize=\"characters\" spellcheck=\"false\" maxlength=\"40\" "
           "placeholder=\"NIM-XXXXX-XXXXX-XXXXX-XXXXX\" aria-label=\"Key from another device\">" +
           nmButton("nm-mini", NmAct::UseKey, "Use my key") + "</div>";
    out +=
        subText("Your things from that key are added to this device. Gems and looks you already have here are kept.");
    return out;
}

} // namespace nimbra
