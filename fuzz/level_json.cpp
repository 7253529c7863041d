// A level as glintara-engine and the page read it: read, written and read again gives the same
// level, and a board can be set up and played on whatever was accepted.
#include <cstdlib>

#include "game/config/engine_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using nlohmann::json;
    json value = json::parse(data, data + size, nullptr, false);
    if (value.is_discarded()) return 0;
    glintara::Level level;
    std::string error;
    if (!glintara::levelFromJson(value, level, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const json written = glintara::levelToJson(level);
    glintara::Level again;
    if (!glintara::levelFromJson(written, again, error) || glintara::levelToJson(again) != written) std::abort();

    glintara::Board board(level);
    board.bonus();
    board.shuffle();
    board.swap({0, 0}, {0, 1});
    glintara::boardToJson(board);
    return 0;
}
