#pragma once
#include "base/ports/share_sheet.h"

namespace glintara::web {

// navigator.share; the player closing the sheet (AbortError) is a cancel, not a failure.
class WebShareSheet : public ShareSheet {
public:
    bool available() override;
    void share(std::string_view title, std::string_view text, std::string_view url,
               std::function<void(ShareResult)> done) override;
};

} // namespace glintara::web
