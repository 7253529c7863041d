#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/ports/canvas.h"

namespace glintara {

// A canvas marked data-nm-paint, with its width and height attributes as the logical size.
struct MarkedCanvas {
    int handle = 0;
    std::string mark; // "motif:<season id>" or "item:<item id>"
    int width = 0, height = 0;
};

// A bar marked data-nm-fill.
struct MarkedFill {
    int handle = 0;
    std::string fraction; // the attribute as written
};

// A results card (class "results") as the share text needs it.
struct ResultCard {
    int handle = 0;
    std::string heading;              // trimmed text of its first h2, empty when none
    std::optional<std::string> score; // trimmed text of its ".big-score"
    std::string text;                 // the card's whole text
    bool hasShare = false;            // holds a ".nm-share"
    bool hasMore = false;             // holds a ".nm-more"
};

// The page's elements marked for the meta layer's painting pass. Each list holds only the
// elements not handled yet and marks them handled (data-done, or data-nm-more on a card),
// so every one comes back once.
class PaintMarks {
public:
    virtual ~PaintMarks() = default;
    // The device pixel ratio; 0 when the platform gives none.
    virtual double pixelRatio() = 0;
    virtual std::vector<ResultCard> cards() = 0;
    // Before the card's last ".row", or at its end when it has none.
    virtual void insertShare(int card, std::string_view markup) = 0;
    virtual void appendToCard(int card, std::string_view markup) = 0;
    virtual std::vector<MarkedCanvas> canvases() = 0;
    // Gives the canvas `scale` times its logical size in pixels, shows it at its logical
    // size, and hands out its drawing context (unscaled); none when it cannot be drawn.
    virtual Canvas *context(int canvas, double scale) = 0;
    virtual std::vector<MarkedFill> fills() = 0;
    virtual void fillWidth(int fill, int percent) = 0;
};

} // namespace glintara
