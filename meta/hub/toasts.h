#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "base/ports/clock.h"
#include "base/ports/elements.h"
#include "base/ports/page.h"

namespace nimbra {

constexpr double kToastOutAt = 2600;  // fades out and rises
constexpr double kToastGoneAt = 3100; // removed
constexpr std::size_t kMaxToasts = 2;

// The meta layer's short messages: a stack of at most two at the top of the window; a third
// pushes the oldest out at once.
class Toasts {
public:
    Toasts(glintara::Page &page, glintara::Elements &elements, glintara::Clock &clock);
    void show(std::string_view text);
    // Ids of the toasts on screen, oldest first.
    const std::deque<std::string> &live() const { return live_; }

private:
    glintara::Page &page_;
    glintara::Elements &elements_;
    glintara::Clock &clock_;
    bool stackMade_ = false;
    int made_ = 0;
    std::deque<std::string> live_;

    // By value: the id is often the live_ element this erases.
    void drop(std::string id);
};

} // namespace nimbra
