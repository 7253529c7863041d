// The program's test builds in a real window under xvfb-run, observed through
// their probe (GLINTARA_PROBE_* variables, see src/probe.h).
#include <gtest/gtest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "src/host_names.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kScreenWidth = 1600, kScreenHeight = 1000;

struct Window {
    int status = -1;
    json report; // the probe's line
    std::string err;
};

class WindowTest : public ::testing::Test {
protected:
    fs::path home = fs::temp_directory_path() / ("glintara-window-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(home); }
    void TearDown() override { fs::remove_all(home); }

    // Starts the program on its own virtual screen with a fresh (or this test's
    // earlier) profile, runs `script` in the page once loaded and `waitMs` passed.
    Window open(const char *program, const std::string &script, int waitMs = 0, const std::string &shot = "",
                const std::string &resize = "") {
        static std::atomic<int> runs{0};
        std::string server = std::to_string(200 + (getpid() % 2000) * 8 + runs++ % 8);
        std::string screen = "-screen 0 " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        testing::ProcessResult r = testing::runProcess(
            {"xvfb-run", "-n", server, "-a", "-s", screen, program}, // the first free display from `server`
            {{"XDG_DATA_HOME", (home / "data").string()},
             {"XDG_CACHE_HOME", (home / "cache").string()},
             {"GLINTARA_PROBE_SCRIPT", script},
             {"GLINTARA_PROBE_WAIT_MS", std::to_string(waitMs)},
             {"GLINTARA_PROBE_SHOT", shot},
             {"GLINTARA_PROBE_RESIZE", resize}},
            90);
        Window w{r.status, json(), r.err};
        size_t line = r.out.rfind('\n', r.out.size() > 1 ? r.out.size() - 2 : 0);
        w.report = json::parse(r.out.substr(line == std::string::npos ? 0 : line + 1), nullptr, false);
        return w;
    }
};

TEST_F(WindowTest, OpensCentredAtItsSizeOnTheEntryPage) {
    Window w = open(GLINTARA_PROBE_FIXTURE, "return document.title;");
    ASSERT_EQ(w.status, 0) << w.err;
    const json &r = w.report;
    EXPECT_EQ(r["width"], 1100);
    EXPECT_EQ(r["height"], 800);
    EXPECT_EQ(r["viewWidth"], 1100);
    EXPECT_EQ(r["viewHeight"], 800);
    EXPECT_EQ(r["x"], (kScreenWidth - 1100) / 2);
    EXPECT_EQ(r["y"], (kScreenHeight - 800) / 2);
    EXPECT_EQ(r["title"], "glintara"); // not the page's own title
    EXPECT_EQ(r["icons"], 2);          // tests/host/fixture-icons
    EXPECT_EQ(r["result"], "fixture");
    EXPECT_EQ(r["uri"], std::string(host_names::kEntryUrl));
}

TEST_F(WindowTest, ResizesFreelyDownToItsMinimum) {
    struct {
        const char *ask;
        int width, height;
    } cases[] = {{"200x300", 360, 520}, {"1300x900", 1300, 900}};
    for (const auto &c : cases) {
        Window w = open(GLINTARA_PROBE_FIXTURE, "return [innerWidth, innerHeight];", 500, "", c.ask);
        ASSERT_EQ(w.status, 0) << w.err;
        EXPECT_EQ(w.report["result"], json({c.width, c.height})) << c.ask;
    }
}

// Everything the page can do with the host, seen from the page.
TEST_F(WindowTest, ThePageReachesTheHostOnlyThroughTheBridgeUnderItsPolicy) {
    const std::string script = R"JS(
    const host = window[")JS" + std::string(host_names::kBridgeGlobal) +
                               R"JS("];
    const out = {};
    const settle = (p) => p.then((v) => ({ ok: v === undefined ? null : v }), (e) => ({ error: e }));
    out.unknown = await settle(host.invoke("opener|nothing", {}));
    out.file = await settle(host.invoke("opener|open_url", { url: "file:///etc/passwd" }));
    out.script = await settle(host.invoke("opener|open_url", { url: "javascript:alert(1)" }));
    out.malformed = JSON.parse(await window.webkit.messageHandlers.glintara.postMessage(42));
    try { eval("1"); out.eval = "ran"; } catch (e) { out.eval = "blocked"; }
    try { new Function("return 1")(); out.fn = "ran"; } catch (e) { out.fn = "blocked"; }
    const wasm = await WebAssembly.instantiateStreaming(fetch("assets/game.wasm"));
    out.wasm = typeof wasm.instance;
    out.module = document.getElementById("stage").dataset.ran;
    out.style = getComputedStyle(document.body).backgroundColor;
    const manifest = await fetch("manifest.webmanifest");
    out.manifestType = manifest.headers.get("content-type");
    out.policy = (await fetch("/")).headers.get("content-security-policy");

    // Outside links: target _blank or ctrl goes to the opener, a plain one does not.
    const seen = [];
    window.addEventListener("click", (e) => { seen.push(e.defaultPrevented); e.preventDefault(); });
    const a = document.createElement("a");
    document.body.append(a);
    const click = (href, target, init = {}) => {
      a.href = href;
      a.target = target;
      a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init }));
    };
    click("mailto:nobody@nimbra.example", "_blank");
    click("mailto:nobody@nimbra.example", "", { ctrlKey: true });
    click("mailto:nobody@nimbra.example", "");
    click("mailto:nobody@nimbra.example", "_blank", { altKey: true });
    click("about.html", "_blank");
    out.links = seen;

    const calls = [];
    const every = host.registerCallback((v) => calls.push(["every", v]));
    const once = host.registerCallback((v) => calls.push(["once", v]), true);
    host.runCallback(every, 1);
    host.runCallback(every, 2);
    host.runCallback(once, 3);
    host.runCallback(once, 4);
    host.unregisterCallback(every);
    host.runCallback(every, 5);
    out.callbacks = { distinct: every !== once && Number.isInteger(every), calls };
    return out;
  )JS";
    Window w = open(GLINTARA_PROBE_FIXTURE, script);
    ASSERT_EQ(w.status, 0) << w.err;
    const json &r = w.report["result"];
    ASSERT_TRUE(r.is_object()) << w.report.dump();
    EXPECT_EQ(r["unknown"], json({{"error", "unknown command: opener|nothing"}}));
    EXPECT_EQ(r["file"], json({{"error", "not allowed to open this address: file:///etc/passwd"}}));
    EXPECT_EQ(r["script"], json({{"error", "not allowed to open this address: javascript:alert(1)"}}));
    EXPECT_EQ(r["malformed"], json({{"error", "malformed message"}}));
    EXPECT_EQ(r["eval"], "blocked");
    EXPECT_EQ(r["fn"], "blocked");
    EXPECT_EQ(r["wasm"], "object");
    EXPECT_EQ(r["module"], "yes");
    EXPECT_EQ(r["style"], "rgb(19, 24, 36)");
    EXPECT_EQ(r["manifestType"], "text/html");
    EXPECT_NE(r["policy"].get<std::string>().find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos);
    EXPECT_EQ(r["links"], json({true, true, false, false, false}));
    EXPECT_EQ(r["callbacks"], json::parse(R"({"distinct":true,"calls":[["every",1],["every",2],["once",3]]})"));
}

TEST_F(WindowTest, LocalStorageSurvivesARestart) {
    const std::string value = "kept-" + std::to_string(getpid());
    Window first = open(GLINTARA_PROBE_FIXTURE, "localStorage.setItem('glintara.test', '" + value + "'); return 1;");
    ASSERT_EQ(first.status, 0) << first.err;
    Window second = open(GLINTARA_PROBE_FIXTURE, "return localStorage.getItem('glintara.test');");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.report["result"], value);
}

TEST_F(WindowTest, WithoutADisplayTheStartFails) {
    testing::ProcessResult r =
        testing::runProcess({GLINTARA_PROBE_FIXTURE}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 30);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err.rfind("glintara could not start: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

// Distinct colours in a PNG, to tell a painted scene from an empty window.
size_t colours(const std::string &png) {
    GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    if (!pixbuf) return 0;
    std::set<uint32_t> seen;
    int n = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar *px = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); y += 2)
        for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); x += 2) {
            const guchar *p = px + y * stride + x * n;
            seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    g_object_unref(pixbuf);
    return seen.size();
}

TEST_F(WindowTest, TheGamePaintsTheWindow) {
    if (!fs::exists(fs::path(GLINTARA_DIST) / "index.html")) GTEST_SKIP() << "the page is not built into dist/";
    const std::string shot = GLINTARA_SHOT_DIR "/game.png";
    Window w = open(GLINTARA_PROBE_GAME, "return document.querySelectorAll('canvas').length;", 3000, shot);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_GE(w.report["result"].get<int>(), 1);
    EXPECT_GT(colours(shot), 500u) << "see " << shot;
}

} // namespace
} // namespace glintara
