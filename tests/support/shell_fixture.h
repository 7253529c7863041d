#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/config/game_config.h"
#include "game/play/match_engine.h"
#include "tests/support/audio_fake.h"
#include "tests/support/clock_fake.h"
#include "tests/support/canvas_fake.h"
#include "tests/support/page_fake.h"
#include "tests/support/storage_fake.h"
#include "game/shell/app_shell.h"
#include "game/sound/synth.h"

namespace glintara {

// The meta layer as a recorder of what the shell asked of it.
class FakeMeta : public MetaLayer {
public:
    MetaHooks hooks;
    std::vector<int> given; // season points
    std::vector<std::string> shared;
    int autoDailies = 0;
    void init(MetaHooks h) override { hooks = std::move(h); }
    std::string menuHtml() override { return hooks.game.empty() ? "" : "<nav class=\"nm-bar\"></nav>"; } // once started
    void autoDaily() override { ++autoDailies; }
    void points(int n) override { given.push_back(n); }
    std::string shareHtml(std::string_view text) override {
        shared.emplace_back(text);
        return "<button data-nm=\"share\">Share</button>";
    }
};

// A whole shell on fakes: the page, time, storage, pictures and sound.
struct ShellTest : ::testing::Test {
    FakePage page;
    FakeClock clock;
    FakeStorage storage;
    FakeImages images;
    FakeOffscreens offscreens;
    FakeRandom random;
    FakeCanvas canvas;
    FakeAudio audio;
    Synth synth{audio};
    FakeMeta meta;
    std::string today = "2026-12-15";
    std::string group = ","; // the player's digit grouping
    int groupAsked = 0;
    std::unique_ptr<AppShell> shell;

    // Opens the page and shows its first frame, which the map HUD follows at once;
    // opening again is a reload: the old page's timers go with it.
    void open(MetaLayer *hub = nullptr) {
        load(hub);
        firstFrame();
        clock.advance(0);
    }

    // Opens the page up to the start's first tasks.
    void load(MetaLayer *hub = nullptr) {
        clock.timers.clear();
        clock.pendingFrames.clear();
        shell = std::make_unique<AppShell>(gameConfig(), matchEngine(),
                                           ShellPorts{page, clock, storage, images, offscreens, random, canvas, synth,
                                                      [this] { return today; },
                                                      [this] {
                                                          ++groupAsked;
                                                          return group;
                                                      }},
                                           hub);
        shell->start(1100, 800, 1);
        synth.unlock();
    }

    // Runs the start's tasks (the map's first picture among them), then the frames asked for
    // so far, without moving time.
    void firstFrame() {
        clock.advance(0);
        for (auto &callback : std::exchange(clock.pendingFrames, {}))
            if (callback) callback(clock.nowMs);
    }

    // Runs frames and timers until the level stops moving.
    void settle() {
        for (int i = 0; i < 2000 && shell->busy(); ++i) clock.advance(16);
        ASSERT_FALSE(shell->busy());
    }

    // Starts level n and lets its board fall in.
    void play(int n, bool daily = false) {
        shell->start(n, daily);
        settle();
        clock.advance(200); // no poll left pending
    }

    // Wins the running level and plays the bonus through to the results card.
    void winAndFinish() {
        shell->winNow();
        clock.advance(700);
        settle();
    }

    void click(std::string a, std::string arg = "") {
        Action act{.a = a};
        if (a == "go") act.n = arg;
        if (a == "boost") act.b = arg;
        if (a == "toggle") act.k = arg;
        if (a == "setlook") act.v = arg;
        shell->click(act);
    }

    std::string ui() const { return page.markup.count("ui") ? page.markup.at("ui") : ""; }
    std::string hud() const { return page.markup.count("hud") ? page.markup.at("hud") : ""; }
    bool has(const std::string &text, std::string_view part) const { return text.find(part) != std::string::npos; }
    size_t sounds() const { return audio.voices.size() + audio.bursts.size(); }
};

} // namespace glintara
