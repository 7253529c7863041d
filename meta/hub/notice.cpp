/*
 * Builds the wording for an update in progress and for one that failed; the first is markup, the
 * second plain text.
 */
#include "meta/hub/notice.h"

#include "base/html.h"

namespace nimbra {

// Takes plain text: it is escaped here, so markup in it would show literally.
std::string noticeHtml(std::string_view text) {
    return "<div id=\"nm-notice\" role=\"alertdialog\" aria-modal=\"true\" aria-labelledby=\"nm-notice-t\">"
           "<i class=\"nm-spin\" aria-hidden=\"true\"></i><b id=\"nm-notice-t\">" +
           glintara::escapeHtml(text) + "</b><small>This takes a few seconds. Your progress is safe.</small></div>";
}

std::string updateFailedText(std::string_view title) {
    return "The update could not be installed. " + std::string(title) + " will try again next time.";
}

} // namespace nimbra
