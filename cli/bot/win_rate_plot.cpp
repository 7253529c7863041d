/*
 * Builds the win-rate chart as one SVG string. Each point gets a slot of equal width by its place
 * in the list, and two helpers turn slot numbers and win rates into picture coordinates. SVG
 * paints later elements over earlier ones, so the order of appending is the order of layers:
 * bands, grid, bars, running mean, axes, then the strip and legend below. bandFor colours both the
 * background and the strip, which keeps them in agreement, and text handed in is escaped before it
 * enters the markup.
 */
#include "cli/bot/win_rate_plot.h"

#include <algorithm>
#include <cstdio>

#include "base/html.h"

namespace glintara::botcli {
namespace {

constexpr double kWidth = 1100, kHeight = 520;
constexpr double kLeft = 70, kRight = 24, kTop = 70, kBottom = 110;
// 1100 - 70 - 24 leaves 1006 across, and 520 - 70 - 110 leaves 340 down.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
// Odd, so that the window has a middle: the level itself and four on each side.
constexpr int kMeanWindow = 9;

std::string num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

// Band colour and strength for a level's difficulty character; none for "no change".
struct Band {
    const char *fill = nullptr;
    double opacity = 0;
};

Band bandFor(const BalanceMark &m) {
    // Tested first, because a re-roll also carries an adjust of 8 and would otherwise turn green.
    if (m.reroll) return {"#8e5bd6", 0.35};
    // -2 gives 0.16 and -4 gives 0.26.
    if (m.adjust < 0) return {"#e0524f", 0.16 + 0.1 * (-m.adjust / 2.0 - 1)};
    // 2 gives 0.18, while 20 would give 0.72 and is held at 0.55.
    if (m.adjust > 0) return {"#3aa25a", std::min(0.12 + 0.03 * m.adjust, 0.55)};
    return {};
}

int tickStep(int span) {
    // Takes the smallest step with a quotient of at most 20: for 100 levels, 1 and 2 give 100 and
    // 50, and 5 gives 20.
    for (int step : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500})
        if (span / step <= 20) return step;
    return 1000;
}

} // namespace

std::string winRatePlot(const std::string &title, const std::string &subtitle, const std::vector<PlotPoint> &points) {
    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" + num(kHeight) +
         "\" viewBox=\"0 0 " + num(kWidth) + " " + num(kHeight) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + num(kLeft) + "\" y=\"32\" font-size=\"20\" font-weight=\"bold\" fill=\"#1d1d2b\">" +
         escapeHtml(title) + "</text>\n";
    s += "<text x=\"" + num(kLeft) + "\" y=\"54\" font-size=\"13\" fill=\"#555566\">" + escapeHtml(subtitle) +
         "</text>\n";

    const size_t n = points.size();
    const double slot = n ? kPlotW / static_cast<double>(n) : kPlotW;
    auto x = [&](size_t i) { return kLeft + slot * static_cast<double>(i); };
    // SVG's y grows downwards, so a rate of 1 lands at 70 and a rate of 0 at 410.
    auto y = [&](double rate) { return kTop + kPlotH * (1 - rate); };

    // Difficulty bands behind everything.
    for (size_t i = 0; i < n; ++i) {
        Band b = bandFor(points[i].mark);
        if (!b.fill) continue;
        // The slight extra width closes seams between neighbours. Opacity is written as a
        // percentage because num keeps one decimal, which would round 0.16 to 0.2.
        s += "<rect x=\"" + num(x(i)) + "\" y=\"" + num(kTop) + "\" width=\"" + num(slot + 0.05) + "\" height=\"" +
             num(kPlotH) + "\" fill=\"" + b.fill + "\" fill-opacity=\"" + num(b.opacity * 100).append("%") + "\"/>\n";
    }
    // Grid and the y axis.
    for (int pct = 0; pct <= 100; pct += 25) {
        double yy = y(pct / 100.0);
        s += "<line x1=\"" + num(kLeft) + "\" x2=\"" + num(kLeft + kPlotW) + "\" y1=\"" + num(yy) + "\" y2=\"" +
             num(yy) + "\" stroke=\"#c9c9d6\" stroke-width=\"1\"" + (pct ? " stroke-dasharray=\"3 3\"" : "") + "/>\n";
        s += "<text x=\"" + num(kLeft - 8) + "\" y=\"" + num(yy + 4) +
             "\" font-size=\"12\" text-anchor=\"end\" fill=\"#333344\">" + std::to_string(pct) + "%</text>\n";
    }
    // Bars.
    const double gap = slot > 4 ? slot * 0.18 : 0;
    for (size_t i = 0; i < n; ++i) {
        double r = points[i].winRate;
        // A bar of no height would be invisible, so a level without a win gets a cross above the
        // axis.
        if (r <= 0) {
            s += "<text x=\"" + num(x(i) + slot / 2) + "\" y=\"" + num(y(0) - 3) +
                 "\" font-size=\"11\" text-anchor=\"middle\" fill=\"#c0182b\" font-weight=\"bold\">×</text>\n";
            continue;
        }
        s += "<rect x=\"" + num(x(i) + gap / 2) + "\" y=\"" + num(y(r)) + "\" width=\"" + num(slot - gap) +
             "\" height=\"" + num(kPlotH * r) + "\" fill=\"#2f5fa7\"><title>level " + std::to_string(points[i].level) +
             ": " + num(r * 100) + "%</title></rect>\n";
    }
    // Running mean.
    if (n > 1) {
        s += "<polyline fill=\"none\" stroke=\"#f08a24\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
        for (size_t i = 0; i < n; ++i) {
            // Cut short at both ends of the list: with 20 points, index 2 averages 0 to 6, and the
            // divisor is those 7. The test before the subtraction matters because size_t would
            // wrap below zero.
            size_t lo = i >= kMeanWindow / 2 ? i - kMeanWindow / 2 : 0, hi = std::min(n - 1, i + kMeanWindow / 2);
            double sum = 0;
            for (size_t k = lo; k <= hi; ++k) sum += points[k].winRate;
            s += num(x(i) + slot / 2) + "," + num(y(sum / static_cast<double>(hi - lo + 1))) + " ";
        }
        s += "\"/>\n";
    }
    // X axis and ticks.
    s += "<line x1=\"" + num(kLeft) + "\" x2=\"" + num(kLeft + kPlotW) + "\" y1=\"" + num(y(0)) + "\" y2=\"" +
         num(y(0)) + "\" stroke=\"#333344\" stroke-width=\"1.2\"/>\n";
    s += "<line x1=\"" + num(kLeft) + "\" x2=\"" + num(kLeft) + "\" y1=\"" + num(kTop) + "\" y2=\"" + num(y(0)) +
         "\" stroke=\"#333344\" stroke-width=\"1.2\"/>\n";
    if (n) {
        // The step comes from the range of level numbers, not the number of points; levels 3 to
        // 102 give 5, with ticks at 3, 5, 10 and so on.
        int first = points.front().level, step = tickStep(points.back().level - first + 1);
        for (size_t i = 0; i < n; ++i) {
            int lv = points[i].level;
            if (lv != first && lv % step != 0) continue;
            double xx = x(i) + slot / 2;
            s += "<line x1=\"" + num(xx) + "\" x2=\"" + num(xx) + "\" y1=\"" + num(y(0)) + "\" y2=\"" + num(y(0) + 5) +
                 "\" stroke=\"#333344\"/>\n";
            s += "<text x=\"" + num(xx) + "\" y=\"" + num(y(0) + 18) +
                 "\" font-size=\"12\" text-anchor=\"middle\" fill=\"#333344\">" + std::to_string(lv) + "</text>\n";
        }
    }
    // The difficulty string itself, one cell per level under the axis: the bars hide
    // the bands where levels are won, so the string stays readable here.
    const double stripY = y(0) + 26, stripH = 16;
    s += "<text x=\"" + num(kLeft - 8) + "\" y=\"" + num(stripY + 12) +
         "\" font-size=\"11\" text-anchor=\"end\" fill=\"#333344\">string</text>\n";
    for (size_t i = 0; i < n; ++i) {
        // Colours are stronger here than behind the bars: 0.16 becomes 0.352, and 0.55 stops at 1.
        // Unchanged levels get a pale fill so that the strip has no holes.
        Band b = bandFor(points[i].mark);
        s += "<rect x=\"" + num(x(i)) + "\" y=\"" + num(stripY) + "\" width=\"" + num(slot + 0.05) + "\" height=\"" +
             num(stripH) + "\" fill=\"" + (b.fill ? b.fill : "#f4f4f8") + "\" fill-opacity=\"" +
             num((b.fill ? std::min(1.0, b.opacity * 2.2) : 1.0) * 100).append("%") + "\"/>\n";
        // At 1006 wide, up to 143 levels leave the 7 units a character needs; beyond that only the
        // colours remain.
        if (slot >= 7 && !points[i].mark.ch.empty())
            s += "<text x=\"" + num(x(i) + slot / 2) + "\" y=\"" + num(stripY + 12) +
                 "\" font-size=\"10\" font-family=\"DejaVu Sans Mono, monospace\" text-anchor=\"middle\" "
                 "fill=\"#1d1d2b\">" +
                 escapeHtml(points[i].mark.ch) + "</text>\n";
    }
    s += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(stripY) + "\" width=\"" + num(kPlotW) + "\" height=\"" +
         num(stripH) + "\" fill=\"none\" stroke=\"#888899\" stroke-width=\"0.6\"/>\n";
    s += "<text x=\"" + num(kLeft + kPlotW / 2) + "\" y=\"" + num(stripY + stripH + 22) +
         "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1d1d2b\">level</text>\n";
    s += "<text transform=\"translate(22 " + num(kTop + kPlotH / 2) +
         ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\" fill=\"#1d1d2b\">win rate</text>\n";

    // Legend.
    struct Item {
        const char *fill;
        double opacity;
        const char *text;
    };
    // The colours repeat those of bandFor and the bars and must change with them; the opacities
    // are fixed samples.
    const Item items[] = {
        {"#e0524f", 0.5, "fewer moves (b, d)"},
        {"#3aa25a", 0.5, "more moves (h … z)"},
        {"#8e5bd6", 0.6, "re-roll (|)"},
        {"#2f5fa7", 1.0, "win rate"},
    };
    double lx = kLeft, ly = kHeight - 16;
    for (const Item &it : items) {
        s += "<rect x=\"" + num(lx) + "\" y=\"" + num(ly - 11) + "\" width=\"14\" height=\"14\" fill=\"" + it.fill +
             "\" fill-opacity=\"" + num(it.opacity * 100).append("%") +
             "\" stroke=\"#888899\" stroke-width=\"0.5\"/>\n";
        s += "<text x=\"" + num(lx + 20) + "\" y=\"" + num(ly) + "\" font-size=\"12\" fill=\"#333344\">" + it.text +
             "</text>\n";
        lx += 150;
    }
    // `lx` carries on from the loop, so the line and the cross stand at 670 and 820, after the
    // four boxes at 70 to 520.
    s += "<line x1=\"" + num(lx) + "\" x2=\"" + num(lx + 18) + "\" y1=\"" + num(ly - 4) + "\" y2=\"" + num(ly - 4) +
         "\" stroke=\"#f08a24\" stroke-width=\"2.5\"/>\n";
    s += "<text x=\"" + num(lx + 24) + "\" y=\"" + num(ly) + "\" font-size=\"12\" fill=\"#333344\">mean of " +
         std::to_string(kMeanWindow) + " levels</text>\n";
    lx += 150;
    s += "<text x=\"" + num(lx + 6) + "\" y=\"" + num(ly) +
         "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#c0182b\" font-weight=\"bold\">×</text>\n";
    s += "<text x=\"" + num(lx + 18) + "\" y=\"" + num(ly) + "\" font-size=\"12\" fill=\"#333344\">never won</text>\n";
    s += "</svg>\n";
    return s;
}

} // namespace glintara::botcli
