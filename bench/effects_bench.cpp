// Meta benchmarks: `make bench`, or build/bench/meta_bench --benchmark_filter=Overlay
// One frame of the effects overlay on a canvas that draws nothing: the particles' motion and
// the drawing calls handed to the context, without the browser's own drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "meta/draw/effects_overlay.h"

namespace nimbra {
namespace {

using namespace glintara;

class NullCanvas : public Canvas {
public:
    void save() override {}
    void restore() override {}
    void setTransform(double, double, double, double, double, double) override {}
    void translate(double, double) override {}
    void scale(double, double) override {}
    void rotate(double) override {}
    void globalAlpha(double) override {}
    void fillStyle(std::string_view) override {}
    void fillGradient(int) override {}
    void strokeStyle(std::string_view) override {}
    void lineWidth(double) override {}
    void lineJoin(std::string_view) override {}
    void lineCap(std::string_view) override {}
    void lineDash(std::span<const double>) override {}
    void shadow(std::string_view, double, double, double) override {}
    void font(std::string_view) override {}
    void textAlign(std::string_view) override {}
    void textBaseline(std::string_view) override {}
    int linearGradient(double, double, double, double) override { return 0; }
    int radialGradient(double, double, double, double, double, double) override { return 0; }
    int conicGradient(double, double, double) override { return 0; }
    void colorStop(int, double, std::string_view) override {}
    void beginPath() override {}
    void closePath() override {}
    void moveTo(double, double) override {}
    void lineTo(double, double) override {}
    void bezierCurveTo(double, double, double, double, double, double) override {}
    void quadraticCurveTo(double, double, double, double) override {}
    void rect(double, double, double, double) override {}
    void roundRect(double, double, double, double, double) override {}
    void arc(double, double, double, double, double, bool) override {}
    void ellipse(double, double, double, double, double, double, double) override {}
    void fill() override {}
    void fillEvenOdd() override {}
    void stroke() override {}
    void clip() override {}
    void fillRect(double, double, double, double) override {}
    void clearRect(double, double, double, double) override {}
    void fillText(std::string_view, double, double) override {}
    void strokeText(std::string_view, double, double) override {}
    void drawImage(const Image &image, double x, double, double, double) override {
        benchmark::DoNotOptimize(x + image.handle());
    }
};

class NullOffscreen : public Offscreen {
public:
    Canvas &context() override { return canvas_; }
    int width() const override { return 48; }
    int height() const override { return 48; }
    bool ready() const override { return true; }
    int handle() const override { return 1; }

private:
    NullCanvas canvas_;
};

class NullOffscreens : public Offscreens {
public:
    std::unique_ptr<Offscreen> make(int, int) override { return std::make_unique<NullOffscreen>(); }
};

class Lcg : public Random {
public:
    double next() override {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_ = 7;
};

// Frames are driven by the benchmark, not by a clock.
class StillClock : public Clock {
public:
    void frame(std::function<void(double)>) override {}
    void after(double, std::function<void()>) override {}
    double now() override { return 0; }
};

class FullHdWindow : public OverlaySurface {
public:
    Canvas &canvas() override { return canvas_; }
    void size(int, int) override {}
    void setOff(bool) override {}
    double innerWidth() override { return 1920; }
    double innerHeight() override { return 1080; }
    bool reducedMotion() override { return false; }
    bool hidden() override { return false; }
    double now() override { return 0; }
    void onResize(std::function<void()>) override {}
    void onVisible(std::function<void()>) override {}

private:
    NullCanvas canvas_;
};

void OverlayFrame(benchmark::State &state) {
    FullHdWindow window;
    NullOffscreens offscreens;
    Lcg random;
    StillClock clock;
    EffectsOverlay overlay({window, offscreens, random, clock});
    overlay.set("snow", {"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"});
    if (overlay.ps.size() != 46) state.SkipWithError("expected 46 particles at 1920 x 1080");
    double time = 0;
    for (auto _ : state) overlay.frame(time += 1000.0 / 60);
    state.counters["particles"] = static_cast<double>(overlay.ps.size());
}
BENCHMARK(OverlayFrame);

} // namespace
} // namespace nimbra

BENCHMARK_MAIN();
