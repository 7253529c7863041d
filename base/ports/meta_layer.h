#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports/canvas.h"

namespace glintara {

// One kind of cosmetic the meta layer can equip: "board" or "sparkle".
struct LookSlot {
    std::string id, name, one;
};

// An equipped cosmetic's colours, as far as the shell uses them.
struct LookItem {
    std::string deep, accent;
};

// What the shell tells the meta layer about itself.
struct MetaHooks {
    std::string game, title, version;
    std::vector<LookSlot> slots;
    std::function<void(std::string_view slot, const std::optional<LookItem> &item)> apply;
    std::function<void()> onOpen, onClose;
    // Optional, for hosts with a currency of their own (this game has none): the season track
    // then pays coins, which leave the meta layer through addCoins.
    std::function<void(std::int64_t n)> addCoins;
    std::optional<std::string> coinName;
    // Optional: paints an item's tile itself (the context already scaled to w by h) and answers true.
    std::function<bool(std::string_view slot, std::string_view item, Canvas &g, double w, double h)> preview;
};

// The meta layer as the shell sees it. The game runs without one: the shell
// then skips these calls and shows no meta markup.
class MetaLayer {
public:
    virtual ~MetaLayer() = default;
    virtual void init(MetaHooks hooks) = 0;
    virtual std::string menuHtml() = 0;
    virtual void autoDaily() = 0;
    virtual void points(int n) = 0;
    virtual std::string shareHtml(std::string_view text) = 0;
};

} // namespace glintara
