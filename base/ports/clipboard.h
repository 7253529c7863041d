#pragma once
#include <functional>
#include <string_view>

namespace glintara {

// The system clipboard, for share texts and the player key; writing finishes later.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the platform offers clipboard writing at all.
    virtual bool available() = 0;
    // Writes the text; `done` gets whether it worked.
    virtual void writeText(std::string_view text, std::function<void(bool ok)> done) = 0;
};

} // namespace glintara
