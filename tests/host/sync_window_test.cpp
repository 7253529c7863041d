// The desktop program (its probe build, under xvfb-run) syncing with the real glintara-service on
// loopback: GLINTARA_TEST_SERVICE points the host, its policy and the page's bridge at it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The page claims the daily gift, turns its key on and waits for the sync to be saved.
constexpr const char *kSyncScript = R"JS(
const wait = (get) => new Promise((resolve, reject) => {
  const end = Date.now() + 15000;
  (function poll() {
    const v = get();
    if (v) return resolve(v);
    if (Date.now() > end) return reject(new Error('timed out'));
    setTimeout(poll, 50);
  })();
});
const click = async (selector) => (await wait(() => document.querySelector(selector))).click();
await wait(() => !document.getElementById('splash'));
await click('#hud [data-nm=daily]');
await click('#nm [data-nm=take-daily]');
await click('#hud [data-nm=shop]');
await click('#nm [data-nm=tab][data-arg=key]');
await click('#nm [data-nm=makekey]');
const wallet = await wait(() => {
  const w = JSON.parse(localStorage.getItem('nimbra.nm.glintara') || '{}');
  return w.synced ? w : null;
});
await wait(() => document.getElementById('nm-keytext'));
return { service: window.__GLINTARA_HOST__.service, key: localStorage.getItem('nimbra.player'),
         shown: document.getElementById('nm-keytext').textContent, gems: wallet.gems, pend: wallet.pend };
)JS";

TEST(SyncWindow, TheDesktopProgramSyncsWithTheServiceOnLoopback) {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path home = fs::temp_directory_path() / ("glintara-sync-window-" + std::to_string(getpid()));
    fs::create_directories(home);
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the service below is told to read it.
        std::ofstream(home / "stats-token") << "window-test-token";
        service::ServiceProcess service({"--db", (home / "service.db").string(), "--web", GLINTARA_DIST,
                                         "--stats-token-file", (home / "stats-token").string()},
                                        home / "service.log");
        // A failed ASSERT returns from the test at once, so the removal at the end is skipped and
        // service.log stays on disk.
        ASSERT_TRUE(service.running());
        // The port is asked of the running service, so the origin can only be built after it has
        // started.
        std::string origin = "http://127.0.0.1:" + std::to_string(service.port());
        std::string shot = (fs::path(GLINTARA_SHOT_DIR) / "desktop-key-tab-synced.png").string();
        // HOME and the three XDG folders all lie below the test's own folder, so the program
        // starts without a stored wallet or key. Both the gift and the first-start hello checked
        // below depend on that.
        ProcessResult r = runProcess({"xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", GLINTARA_PROBE_GAME},
                                     {{"HOME", home.string()},
                                      {"XDG_DATA_HOME", (home / "data").string()},
                                      {"XDG_CACHE_HOME", (home / "cache").string()},
                                      {"XDG_CONFIG_HOME", (home / "config").string()},
                                      {"GLINTARA_TEST_SERVICE", origin},
                                      {"GLINTARA_PROBE_SCRIPT", kSyncScript},
                                      // The window's picture lags the page by a few frames under Xvfb.
                                      {"GLINTARA_PROBE_WAIT_MS", "1500"},
                                      {"GLINTARA_PROBE_SHOT", shot}},
                                     120);
        json report; // the probe's one line
        std::istringstream lines(r.out);
        // Other output may surround the report, so only lines that open with a brace are parsed,
        // and the last of them wins. Parsing without exceptions turns a broken line into a
        // discarded value, which the is_object check below rejects while printing the whole
        // output.
        for (std::string text; std::getline(lines, text);)
            if (!text.empty() && text[0] == '{') report = json::parse(text, nullptr, false);
        ASSERT_TRUE(report.is_object() && report.contains("result")) << r.out << r.err;
        const json &page = report["result"];
        ASSERT_TRUE(page.is_object()) << report.dump();
        // The page's own view of the service address, which shows that the environment variable
        // got through the host to the script.
        EXPECT_EQ(page["service"], origin);
        EXPECT_EQ(page["gems"], 10); // the day's gift, now in the account
        EXPECT_EQ(page["pend"], 0);

        // Another device of the same key sees the account the program made.
        json join = {{"game", "glintara"},
                     {"delta", 0},
                     {"seq", 1},
                     {"inv", json::array()},
                     {"seasons", json::object()},
                     {"daily", json::object()},
                     {"join", true},
                     {"player", page["key"]},
                     {"device", "otherdevice1"}};
        // The request carries a delta of 0 and an empty inventory, so the 10 gems and the item
        // found in the answer can only come from the account already stored under this key.
        httplib::Result answer = service.client().Post("/api/sync", join.dump(), "application/json");
        // The result is empty when no response arrived, so it must be tested before its status or
        // body is read.
        ASSERT_TRUE(answer) << "no answer";
        ASSERT_EQ(answer->status, 200) << answer->body;
        json account = json::parse(answer->body);
        EXPECT_EQ(account["gems"], 10);
        EXPECT_NE(std::find(account["inv"].begin(), account["inv"].end(), "fx-supporter"), account["inv"].end());

        // The program's first start sent its hello, as the desktop platform.
        httplib::Result stats = service.client().Get("/api/stats", {{"Authorization", "Bearer window-test-token"}});
        ASSERT_TRUE(stats && stats->status == 200);
        // Rows of other games are skipped and the rest reduced to platform, first and count.
        // Comparing the whole array means a second row, or a count of 2, fails the test as well.
        json hellos = json::array();
        for (const json &row : json::parse(stats->body))
            if (row["game"] == "glintara") hellos.push_back({row["platform"], row["first"], row["count"]});
        EXPECT_EQ(hellos, json::parse(R"([["windows", true, 1]])")) << stats->body;
    }
    // The inner block has ended by now, so the service object is already destroyed when its
    // database and log are deleted.
    fs::remove_all(home);
}

} // namespace
} // namespace glintara
