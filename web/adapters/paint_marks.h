#pragma once
#include <memory>
#include <vector>

#include "base/ports/paint_marks.h"
#include "web/adapters/canvas.h"

namespace glintara::web {

// The elements marked for the meta layer's painting pass, found by selector. Handles are valid
// for one pass, which starts with `cards`; canvases are drawn through the frame's replay.
class WebPaintMarks : public PaintMarks {
public:
    double pixelRatio() override;
    std::vector<ResultCard> cards() override;
    void insertShare(int card, std::string_view markup) override;
    void appendToCard(int card, std::string_view markup) override;
    std::vector<MarkedCanvas> canvases() override;
    Canvas *context(int canvas, double scale) override;
    std::vector<MarkedFill> fills() override;
    void fillWidth(int fill, int percent) override;

private:
    // Drawing contexts reused pass after pass: the last pass's drawing has been replayed by then.
    struct Slot {
        int handle;
        WebCanvas canvas;
    };
    std::vector<std::unique_ptr<Slot>> pool_;
    std::size_t used_ = 0;
};

} // namespace glintara::web
