#pragma once
#include <string>
#include <vector>

#include "base/ports/clipboard.h"

namespace glintara {

// A clipboard that answers at once, as told.
class FakeClipboard : public Clipboard {
public:
    bool has = true;
    bool ok = true;
    std::vector<std::string> written;

    bool available() override { return has; }
    void writeText(std::string_view text, std::function<void(bool)> done) override {
        if (ok) written.emplace_back(text);
        done(ok);
    }
};

} // namespace glintara
