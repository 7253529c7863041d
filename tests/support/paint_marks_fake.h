/*
 * Plays the page's side of the painting pass: the test fills the waiting lists, the code under
 * test takes them and paints, and the results stay in maps keyed by the element's number. Taking a
 * list empties it, so a second pass finds nothing unless the test adds more.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ports/paint_marks.h"
#include "tests/support/canvas_fake.h"

namespace glintara {

// Marked elements waiting for the painting pass; each list is handed out once, as the page
// marks them done. Canvases draw into recording fakes.
class FakePaintMarks : public PaintMarks {
public:
    struct Sized {
        double scale;
        std::shared_ptr<FakeCanvas> canvas;
    };
    double ratio = 0;
    std::vector<ResultCard> waitingCards;
    std::vector<MarkedCanvas> waitingCanvases;
    std::vector<MarkedFill> waitingFills;
    std::map<int, std::string> shares, appendedToCard;
    std::map<int, Sized> drawn;
    std::map<int, int> widths;

    double pixelRatio() override { return ratio; }
    std::vector<ResultCard> cards() override { return std::exchange(waitingCards, {}); }
    // Markup accumulates, so a card handled twice shows its share markup twice.
    void insertShare(int card, std::string_view markup) override { shares[card] += markup; }
    void appendToCard(int card, std::string_view markup) override { appendedToCard[card] += markup; }
    std::vector<MarkedCanvas> canvases() override { return std::exchange(waitingCanvases, {}); }
    Canvas *context(int canvas, double scale) override {
        auto &d = drawn[canvas];
        // Asking again for the same canvas starts a fresh recording and drops the old one, so a
        // pointer from the earlier call stays valid only while someone else shares that canvas.
        d = {scale, std::make_shared<FakeCanvas>()};
        return d.canvas.get();
    }
    std::vector<MarkedFill> fills() override { return std::exchange(waitingFills, {}); }
    void fillWidth(int fill, int percent) override { widths[fill] = percent; }
};

} // namespace glintara
