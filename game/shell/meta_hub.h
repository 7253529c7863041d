#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

// The meta layer as the shell sees it. The game runs without one: the shell
// then skips these calls and shows no meta markup.
class MetaHub {
public:
    virtual ~MetaHub() = default;
    virtual void init(MetaHooks hooks) = 0;
    virtual std::string menuHtml() = 0;
    virtual void autoDaily() = 0;
    virtual void points(int n) = 0;
    virtual std::string shareHtml(std::string_view text) = 0;
};

} // namespace glintara
