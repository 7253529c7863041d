#pragma once
#include <string>
#include <vector>

#include "base/ports/share_sheet.h"

namespace glintara {

// A share sheet that ends every offer with `result` at once.
class FakeShareSheet : public ShareSheet {
public:
    struct Offer {
        std::string title, text, url;
    };
    bool has = true;
    ShareResult result = ShareResult::Shared;
    std::vector<Offer> offers;

    bool available() override { return has; }
    void share(std::string_view title, std::string_view text, std::string_view url,
               std::function<void(ShareResult)> done) override {
        offers.push_back({std::string(title), std::string(text), std::string(url)});
        done(result);
    }
};

} // namespace glintara
