// The toast stack on its own: a toast pushed out by a newer one leaves the page, however
// long the ids have grown.
#include "meta/hub/toasts.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/page_fake.h"

namespace nimbra {
namespace {

// Only the ids of the toasts on the page, so a long run stays small.
struct ToastScreen : glintara::FakePage, glintara::Elements {
    std::set<std::string, std::less<>> ids;

    void append(std::string_view parent, std::string_view markup) override {
        if (parent != "nm-toasts") return;
        std::size_t start = markup.find("id=\"") + 4;
        ids.emplace(markup.substr(start, markup.find('"', start) - start));
    }
    void remove(std::string_view id) override {
        auto found = ids.find(id);
        if (found != ids.end()) ids.erase(found);
    }
    void attribute(std::string_view, std::string_view, std::string_view) override {}
    std::optional<std::string> value(std::string_view) override { return std::nullopt; }
    bool selectText(std::string_view) override { return false; }
};

// Time stands still, so every toast leaves by being pushed out.
struct StoppedClock : glintara::Clock {
    void frame(std::function<void(double)>) override {}
    void after(double, std::function<void()>) override {}
    double now() override { return 0; }
};

// Ids past "nm-toast-999999" no longer fit in the string's inline buffer here (the page's
// 32-bit build runs out at "nm-toast-10"): pushing one out must not read the erased id.
TEST(Toasts, APushedOutToastLeavesThePageWhateverTheLengthOfItsId) {
    ToastScreen screen;
    StoppedClock clock;
    Toasts toasts(screen, screen, clock);
    for (int i = 0; i < 1'000'002; ++i) toasts.show("Not enough gems yet.");
    EXPECT_EQ(screen.ids, (std::set<std::string, std::less<>>{"nm-toast-1000001", "nm-toast-1000002"}));
    EXPECT_EQ(std::vector<std::string>(toasts.live().begin(), toasts.live().end()),
              (std::vector<std::string>{"nm-toast-1000001", "nm-toast-1000002"}));
}

} // namespace
} // namespace nimbra
