// The updater in the running program: a copy of the probe build in a temporary
// folder, under xvfb-run, against glintara-service over HTTPS offering releases
// that tools/release.sh published.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "generated/version.h"
#include "tests/host/update/update_fixture.h"
#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Waits for the page's own update check (2.5 s after start) to settle, then
// reports the running version and the update notices it showed meanwhile; a
// program that replaces itself never gets there.
constexpr const char *kAwaitCheck = R"JS(
  const notices = [];
  new MutationObserver(() => {
    const n = document.getElementById("nm-notice-t");
    if (n && notices[notices.length - 1] !== n.textContent) notices.push(n.textContent);
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  for (let i = 0; i < 300; i++) {
    const s = window.__nmUpdate;
    if (typeof s === "string" && s !== "" && s !== "installing") break;
    await sleep(100);
  }
  return { version: window.__nmVersion, update: window.__nmUpdate, notices,
           noticeLeft: !!document.getElementById("nm-notice") };
)JS";

// What one run left behind. The report is the last line of the program's output read as JSON, and
// is_discarded() is true for it when that line was not JSON.
struct Outcome {
    int status = -1;
    json report;
    std::string err;
};

// The certificate authority and the maker's key are made once for the whole suite, since both mean
// running external tools. Folders, program copy and service are new for each test, so a replaced
// program or a published release cannot reach the next one.
class UpdateWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ca = new TestCa;
        maker = new SigningKey;
    }
    static void TearDownTestSuite() {
        delete ca;
        delete maker;
    }
    static TestCa *ca;
    static SigningKey *maker;

    // Order matters: program is built from app's path, and service, declared last, is destroyed
    // first, before the folder with its store and log is removed.
    TempDir home, app, releases;
    fs::path program = app.path() / "glintara";
    std::unique_ptr<service::ServiceProcess> service;

    void SetUp() override {
        // The updater overwrites the file it runs from, so it gets a copy and the probe build
        // stays intact for other tests.
        fs::copy_file(GLINTARA_PROBE_GAME, program);
        service = std::make_unique<service::ServiceProcess>(
            std::vector<std::string>{"--db", (releases.path() / "store.db").string(), "--releases",
                                     releases.path().string(), "--cert", ca->certFile(), "--key", ca->keyFile()},
            releases.path() / "service.log");
    }

    // Usable only once SetUp has started the service, which is where the port comes from.
    std::string origin() const { return "https://127.0.0.1:" + std::to_string(service->port()); }

    // tools/release.sh, as the maker runs it.
    void publish(const fs::path &file, const std::string &version, const SigningKey &key) {
        ProcessResult r =
            runProcess({GLINTARA_RELEASE_TOOL, "--program", file.string(), "--version", version, "--secret-key",
                        key.secretKey().string(), "--releases", releases.path().string(), "--base-url", origin()},
                       {}, 60);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // The copied program on its own virtual screen, pointed at the service's manifest.
    Outcome run(const std::string &script, std::map<std::string, std::string> env = {}) {
        static std::atomic<int> runs{0};
        // Gives each test process eight display numbers of its own. Process 4321 gets 2300 + 321 *
        // 8 = 4868 up to 4875, and the ninth run starts again at 4868. With -a, xvfb-run looks for
        // another number when the wanted one is taken.
        std::string server = std::to_string(2300 + (getpid() % 2000) * 8 + runs++ % 8);
        // insert leaves existing keys alone, so a value passed by the caller wins over these
        // defaults.
        env.insert({{"HOME", home.path().string()},
                    {"XDG_DATA_HOME", (home.path() / "data").string()},
                    {"XDG_CACHE_HOME", (home.path() / "cache").string()},
                    {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                    {"GLINTARA_TEST_UPDATE_ENDPOINT", origin() + "/updates/glintara/linux.json"},
                    {"GLINTARA_TEST_UPDATE_PUBKEY", maker->publicKeyText()},
                    {"GLINTARA_TEST_UPDATE_CA", ca->caFile()},
                    {"GLINTARA_PROBE_SCRIPT", script},
                    {"GLINTARA_PROBE_WAIT_MS", "0"}});
        ProcessResult r =
            runProcess({"xvfb-run", "-n", server, "-a", "-s", "-screen 0 1280x1024x24", program.string()}, env, 120);
        // Finds the line break before the last line. The search starts one character before the
        // end to pass over the final line break: in "a\n{}\n" it starts at 3, finds 1, and the
        // text from 2 on is parsed. Without an earlier break the whole output is taken.
        size_t line = r.out.rfind('\n', r.out.size() > 1 ? r.out.size() - 2 : 0);
        // The false makes the parser return a discarded value instead of throwing, which the test
        // without a restart relies on.
        return {r.status, json::parse(r.out.substr(line == std::string::npos ? 0 : line + 1), nullptr, false), r.err};
    }
};
TestCa *UpdateWindow::ca = nullptr;
SigningKey *UpdateWindow::maker = nullptr;

// The restarted program runs the same script, finds its own version on offer and settles on
// "current" without a notice.
TEST_F(UpdateWindow, ReplacesItselfWithTheNextVersionAndRunsIt) {
    publish(GLINTARA_PROBE_NEXT, GLINTARA_NEXT_VERSION, *maker);
    Outcome r = run(kAwaitCheck);
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the new version got to report: the old one was replaced before its check settled.
    EXPECT_EQ(r.report["result"], (json{{"version", GLINTARA_NEXT_VERSION},
                                        {"update", "current"},
                                        {"notices", json::array()},
                                        {"noticeLeft", false}}))
        << r.report.dump();
    EXPECT_TRUE(readFile(program) == readFile(GLINTARA_PROBE_NEXT)); // not EXPECT_EQ: no binary dump
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // The folder must hold the program alone, so no download or backup may stay beside it.
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(app.path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"glintara"});
}

// With restartAfterInstall false the install call ends the process, so the script never reaches
// its return and the output has no JSON line. The exit status is still 0, and the file on disk is
// already the new program.
TEST_F(UpdateWindow, WithoutRestartTheProgramIsReplacedAndEnds) {
    publish(GLINTARA_PROBE_NEXT, GLINTARA_NEXT_VERSION, *maker);
    Outcome r = run(R"JS(
      const host = window.__GLINTARA_HOST__;
      const update = await host.invoke("updater|check", {});
      await host.invoke("updater|download_and_install", { rid: update.rid, headers: [], restartAfterInstall: false });
      return "still running";
    )JS");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.report.is_discarded()) << r.report.dump(); // no probe report: it ended at once
    EXPECT_TRUE(readFile(program) == readFile(GLINTARA_PROBE_NEXT));
}

// Each row publishes the same new program; only the version label and the signing key differ. The
// rows share one service, so each release has to take the place of the one before. The forged
// release carries a newer version and is therefore offered before its signature is refused, while
// the older and the equal one never bring up a notice.
TEST_F(UpdateWindow, AForgedOrOlderReleaseLeavesTheProgramRunningAndUntouched) {
    SigningKey stranger;
    struct Case {
        const char *name;
        std::string version;
        const SigningKey *key;
        std::string update;
        json notices;
    } cases[] = {
        // The offer is shown, and its notice removed when the file turns out forged.
        {"signed with another key",
         GLINTARA_NEXT_VERSION,
         &stranger,
         "error: The signature was created with a different key than the one provided",
         {"Updating glintara to version " GLINTARA_NEXT_VERSION "…"}},
        {"an older version", "0.0.1", maker, "current", json::array()},
        {"the same version", std::string(kVersion), maker, "current", json::array()},
    };
    // Read before the first run, so every row compares with the untouched program.
    std::string original = readFile(program);
    for (const Case &c : cases) {
        publish(GLINTARA_PROBE_NEXT, c.version, *c.key);
        Outcome r = run(kAwaitCheck);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.report["result"], (json{{"version", std::string(kVersion)},
                                            {"update", c.update},
                                            {"notices", c.notices},
                                            {"noticeLeft", false}}))
            << c.name;
        EXPECT_TRUE(readFile(program) == original) << c.name;
    }
}

// Drives the updater commands one at a time from the page. The script's settle turns a rejected
// call into an object with its error, so the script can go on after the calls meant to fail. It
// waits for "Finished" before installing, since the events may reach the page later than the
// download's own answer.
TEST_F(UpdateWindow, TheCommandsAnswerThePageAndSendItsEvents) {
    // A small file, signed and newer, that is no program: downloaded, verified, never installed.
    fs::path file = releases.path() / "not-a-program";
    // Signed by the right key, the file passes verification. Only the install step can refuse it,
    // because 70000 letters n do not begin like a program.
    writeFile(file, std::string(70000, 'n'));
    publish(file, GLINTARA_NEXT_VERSION, *maker);
    std::string original = readFile(program);
    Outcome r = run(R"JS(
      const host = window.__GLINTARA_HOST__;
      const events = [];
      const channel = host.registerCallback((e) => events.push(e));
      const settle = (p) => p.then((ok) => ({ ok }), (error) => ({ error }));
      const update = await host.invoke("updater|check", {});
      const wrongRid = await settle(host.invoke("updater|download_and_install", { rid: 999, onEvent: channel, headers: [] }));
      const badHeaders = await settle(host.invoke("updater|check", { headers: [["X-A"]] }));
      const bytes = await host.invoke("updater|download", { rid: update.rid, onEvent: channel, headers: [] });
      while (!events.some((e) => e.event === "Finished")) await new Promise((r) => setTimeout(r, 20));
      const install = await settle(host.invoke("updater|install", { updateRid: update.rid, bytesRid: bytes }));
      return { update, wrongRid, badHeaders, install, events };
    )JS");
    ASSERT_EQ(r.status, 0) << r.err;
    // A report without a result gives null here, and the is_object check then stops the test with
    // the whole report printed.
    const json &page = r.report["result"];
    ASSERT_TRUE(page.is_object()) << r.report.dump();
    const json &update = page["update"];
    EXPECT_TRUE(update["rid"].is_number_integer());
    EXPECT_EQ(update["currentVersion"], std::string(kVersion));
    EXPECT_EQ(update["version"], GLINTARA_NEXT_VERSION);
    EXPECT_TRUE(update["date"].is_string());
    // The manifest's own JSON is handed to the page along with the fields drawn from it.
    EXPECT_EQ(update["rawJson"]["version"], GLINTARA_NEXT_VERSION);
    EXPECT_EQ(page["wrongRid"], (json{{"error", "no update is held under `rid`"}}));
    EXPECT_EQ(page["badHeaders"], (json{{"error", "`headers` must be a list of [name, value] pairs"}}));
    EXPECT_EQ(page["install"], (json{{"error", "invalid updater binary format"}}));

    const json &events = page["events"];
    // The least possible is Started, one Progress and Finished.
    ASSERT_GE(events.size(), 3u) << events.dump();
    EXPECT_EQ(events.front(), (json{{"event", "Started"}, {"data", {{"contentLength", 70000}}}}));
    EXPECT_EQ(events.back(), (json{{"event", "Finished"}}));
    size_t total = 0;
    // Goes over what lies between the first and the last event. How many chunks arrive is left
    // open; their lengths just have to add up to the announced 70000 bytes.
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], "Progress");
        total += events[i]["data"]["chunkLength"].get<size_t>();
    }
    EXPECT_EQ(total, 70000u);
    EXPECT_TRUE(readFile(program) == original);
}

// Needs no virtual screen and no service, because the endpoint is refused while the program
// starts. A plain http address is turned down even on the local machine, with status 1 and exactly
// this text on the error output.
TEST(UpdateStart, APlainHttpEndpointStopsTheStart) {
    ProcessResult r =
        runProcess({GLINTARA_PROBE_GAME},
                   {{"GLINTARA_TEST_UPDATE_ENDPOINT", "http://127.0.0.1:9/updates/glintara/linux.json"}}, 30);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "glintara could not start: The configured updater endpoint must use a secure protocol like "
                     "`https`.\n");
}

} // namespace
} // namespace glintara
