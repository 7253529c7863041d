/*
 * Copies text through the browser, reporting the outcome later through a callback.
 */
#pragma once
#include "base/ports/clipboard.h"

namespace glintara::web {

// navigator.clipboard.writeText.
class WebClipboard : public Clipboard {
public:
    bool available() override;
    void writeText(std::string_view text, std::function<void(bool ok)> done) override;
};

} // namespace glintara::web
