/*
 * Shows short messages that remove themselves by timer, with the list of live ids deciding what is
 * still on screen. The object must outlive its timers, which hold a pointer to it.
 */
#include "meta/hub/toasts.h"

#include <algorithm>

#include "base/html.h"

namespace nimbra {

Toasts::Toasts(glintara::Page &page, glintara::Elements &elements, glintara::Clock &clock)
    : page_(page), elements_(elements), clock_(clock) {}

void Toasts::show(std::string_view text) {
    if (!stackMade_) {
        // Read out politely by screen readers; made on first use.
        elements_.append("", "<div id=\"nm-toasts\" role=\"status\" aria-live=\"polite\"></div>");
        stackMade_ = true;
    }
    while (live_.size() >= kMaxToasts) drop(live_.front());
    // Numbers are not reused, so a late timer can't hit a newer toast.
    std::string id = "nm-toast-" + std::to_string(++made_);
    elements_.append("nm-toasts", "<div id=\"" + id + "\" class=\"nm-toast\">" + glintara::escapeHtml(text) + "</div>");
    live_.push_back(id);
    // Timers are not cancelled when a toast is pushed out early, hence the check.
    clock_.after(kToastOutAt, [this, id] {
        if (std::find(live_.begin(), live_.end(), id) != live_.end()) page_.addClass(id, "out");
    });
    clock_.after(kToastGoneAt, [this, id] { drop(id); });
}

void Toasts::drop(std::string id) { // NOLINT(performance-unnecessary-value-param): see toasts.h
    auto found = std::find(live_.begin(), live_.end(), id);
    if (found == live_.end()) return; // pushed out earlier
    live_.erase(found);
    page_.remove(id);
}

} // namespace nimbra
