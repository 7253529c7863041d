// The program's test builds in a real window under xvfb-run, observed through
// their probe (GLINTARA_PROBE_* variables, see src/probe.h).
#include <gtest/gtest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/host_names.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Larger than the window sizes the tests ask for, so a centred 1100x800 window has a measurable
// offset and 1300x900 still fits.
constexpr int kScreenWidth = 1600, kScreenHeight = 1000;

// What one launch left behind. Check status first: a report that did not parse is a discarded JSON
// value, and looking up a key in it throws.
struct Window {
    int status = -1;
    json report; // the probe's (last) line
    std::string err;
    long lines = 0; // the probe's lines on standard output: one per window that closed
};

class WindowTest : public ::testing::Test {
protected:
    // The process id and the test's name keep parallel runs and different tests apart. Within one
    // test the folder stays the same, so a later launch finds the profile an earlier one wrote.
    fs::path home = fs::temp_directory_path() / ("glintara-window-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(home); }
    void TearDown() override { fs::remove_all(home); }

    // Starts the program on its own virtual screen with a fresh (or this test's
    // earlier) profile, runs `script` in the page once loaded and `waitMs` passed.
    Window open(const char *program, const std::string &script, int waitMs = 0, const std::string &shot = "",
                const std::string &resize = "") {
        return run({program}, script, waitMs, {{"GLINTARA_PROBE_SHOT", shot}, {"GLINTARA_PROBE_RESIZE", resize}});
    }

    // Runs `command` (the program, or a shell line starting it) on its own
    // virtual screen with HOME and the XDG folders in this test's folder.
    Window run(const std::vector<std::string> &command, const std::string &script, int waitMs,
               std::map<std::string, std::string> env = {}) {
        // Shared by the tests in this process, so consecutive launches move to another display
        // number instead of reusing the one just released.
        static std::atomic<int> runs{0};
        // Each process id maps to a block of eight numbers: pid 4321 gives 200 + 321 * 8 = 2768,
        // and its launches cycle through 2768 to 2775. The range is 200 to 16199. Ids 2000 apart
        // share a block, which is why -a is passed as well.
        std::string server = std::to_string(200 + (getpid() % 2000) * 8 + runs++ % 8);
        std::string screen = "-screen 0 " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        std::vector<std::string> argv = {"xvfb-run", "-n", server, "-a", "-s", screen}; // the first free display
        // The command goes last because xvfb-run reads its own options up to the first word that
        // is not one.
        argv.insert(argv.end(), command.begin(), command.end());
        // A map's insert leaves existing keys alone, so these are defaults and a value from the
        // caller wins. WithoutAUsableProfileFolderTheStartFails relies on this to put its own
        // XDG_DATA_HOME in place.
        env.insert({{"HOME", home.string()},
                    {"XDG_DATA_HOME", (home / "data").string()},
                    {"XDG_CACHE_HOME", (home / "cache").string()},
                    {"XDG_CONFIG_HOME", (home / "config").string()},
                    {"GLINTARA_PROBE_SCRIPT", script},
                    {"GLINTARA_PROBE_WAIT_MS", std::to_string(waitMs)}});
        ProcessResult r = runProcess(argv, env, 90);
        Window w{r.status, json(), r.err};
        // Finds the newline before the last line. The search starts at size - 2 to step over the
        // closing newline: in "a\n{}\n" (5 characters) it starts at 3 and finds 1, so the report
        // is what follows from 2. With no earlier newline the result is npos and the whole output
        // is taken.
        size_t line = r.out.rfind('\n', r.out.size() > 1 ? r.out.size() - 2 : 0);
        // The false turns off exceptions: empty or broken output gives a discarded value, so tests
        // that expect a failed start can still look at status and err.
        w.report = json::parse(r.out.substr(line == std::string::npos ? 0 : line + 1), nullptr, false);
        std::istringstream out(r.out);
        // Counts lines that begin with a brace, so other text on standard output does not pass for
        // a closed window.
        for (std::string text; std::getline(out, text);)
            if (!text.empty() && text[0] == '{') ++w.lines;
        return w;
    }
};

// A stand-in for any site on the internet, on 127.0.0.1: an HTML page and an
// attachment. Counts the requests it answered.
class RemoteSite {
public:
    // Listens before the constructor returns, so a browser can connect as soon as url() is used;
    // connections wait in the backlog until serve() accepts them.
    RemoteSite() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port is still zero here, which lets the kernel choose a free one; getsockname below
        // reads back which it was.
        bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        listen(fd_, 16);
        getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because serve() reads fd_ from the new thread.
        thread_ = std::thread([this] { serve(); });
    }
    // Shutting the listening socket down makes a blocked accept fail, which ends serve(). The join
    // must follow, since destroying a thread that is still joinable terminates the program. A
    // silent connection can delay it by its one-second timeout.
    ~RemoteSite() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    // Answers one connection at a time and reads one request from it. The close stands in the
    // loop's step, so it also runs after a continue.
    void serve() {
        for (int client; (client = accept(fd_, nullptr, nullptr)) >= 0; close(client)) {
            timeval timeout{1, 0}; // a browser may open a connection and never use it
            // Without the timeout, recv on an unused connection would block this single thread and
            // hold up the requests queued behind it.
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            char buf[4096];
            ssize_t n = recv(client, buf, sizeof buf - 1, 0);
            // Zero means the peer closed, a negative value an error or the timeout. Neither counts
            // as a request, so requests() stays at 0 for a connection that sent nothing.
            if (n <= 0) continue;
            ++requests_;
            std::string request(buf, size_t(n));
            // Looks through the whole text received, not just the path; /invoice.pdf gets the
            // attachment and /evil.html the page.
            bool attachment = request.find("invoice") != std::string::npos;
            std::string body = attachment ? "%PDF-1.4 not really" : "<!doctype html><title>elsewhere</title>";
            std::string head =
                "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
                (attachment ? "\r\nContent-Type: application/pdf\r\n"
                              "Content-Disposition: attachment; filename=\"invoice.pdf\"\r\n\r\n"
                            : "\r\nContent-Type: text/html\r\n\r\n");
            std::string answer = head + body;
            // MSG_NOSIGNAL matters because the browser may already have hung up; a SIGPIPE would
            // end the whole test process.
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }
    int fd_ = -1, port_ = 0;
    // Atomic because the server thread increments it while the test's thread reads it.
    std::atomic<int> requests_{0};
    std::thread thread_;
};

TEST_F(WindowTest, OpensCentredAtItsSizeOnTheEntryPage) {
    Window w = open(GLINTARA_PROBE_FIXTURE, "return document.title;");
    ASSERT_EQ(w.status, 0) << w.err;
    const json &r = w.report;
    EXPECT_EQ(r["width"], 1100);
    EXPECT_EQ(r["height"], 800);
    EXPECT_EQ(r["viewWidth"], 1100);
    EXPECT_EQ(r["viewHeight"], 800);
    // On the 1600x1000 screen this is x = 250 and y = 100.
    EXPECT_EQ(r["x"], (kScreenWidth - 1100) / 2);
    EXPECT_EQ(r["y"], (kScreenHeight - 800) / 2);
    EXPECT_EQ(r["title"], "glintara"); // not the page's own title
    EXPECT_EQ(r["icons"], 2);          // tests/host/fixture-icons
    EXPECT_EQ(r["result"], "fixture");
    EXPECT_EQ(r["uri"], std::string(host_names::kEntryUrl));
}

// The first request lies below the minimum in both directions and must be raised to 360x520; the
// second is above it and must be met exactly. The sizes are measured inside the page, so the view
// has to follow the window, and the 500 ms wait gives the resize time to arrive.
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
    // The bridge's global name is spliced in from host_names, so the script follows a rename. In
    // it, settle() turns a promise into a value that can be compared: {ok} when it resolves,
    // {error} when it rejects, with undefined stored as null because JSON would drop it. The
    // script collects everything in one object, so one window serves all the checks below.
    const std::string script = R"JS(
    const host = window[")JS" + std::string(host_names::kBridgeGlobal) +
                               R"JS("];
    const out = {};
    const settle = (p) => p.then((v) => ({ ok: v === undefined ? null : v }), (e) => ({ error: e }));
    out.unknown = await settle(host.invoke("opener|nothing", {}));
    out.file = await settle(host.invoke("opener|open_url", { url: "file:///etc/passwd" }));
    out.script = await settle(host.invoke("opener|open_url", { url: "javascript:alert(1)" }));
    // A text that is no message, sent the way the bridge sends its own.
    out.malformed = await new Promise((answered) => {
      document.addEventListener("glintara-bridge-answer", (e) => {
        if (e.detail.startsWith("0 ")) answered(JSON.parse(e.detail.slice(2)));
      });
      document.dispatchEvent(new CustomEvent("glintara-bridge-request", { detail: "0 42" }));
    });
    out.tooLarge = await settle(host.invoke("opener|open_url", { url: "tel:" + "1".repeat(70000) }));
    let deep = 1;
    for (let i = 0; i < 20; ++i) deep = [deep];
    out.tooDeep = await settle(host.invoke("opener|open_url", { url: "tel:1", deep }));
    // Neither the page's own scripts nor any frame see the host's message handler.
    out.handler = typeof window.webkit?.messageHandlers?.glintara;
    const frame = document.createElement("iframe");
    frame.srcdoc = "<p>inside</p>";
    await new Promise((loaded) => { frame.onload = loaded; document.body.append(frame); });
    out.frameHandler = typeof frame.contentWindow.webkit?.messageHandlers?.glintara;
    out.frameHost = typeof frame.contentWindow[")JS" +
                               std::string(host_names::kBridgeGlobal) +
                               R"JS("];
    try { eval("1"); out.eval = "ran"; } catch (e) { out.eval = "blocked"; }
    try { new Function("return 1")(); out.fn = "ran"; } catch (e) { out.fn = "blocked"; }
    const wasm = await WebAssembly.instantiateStreaming(fetch("assets/game.wasm"));
    out.wasm = typeof wasm.instance;
    out.module = document.getElementById("stage").dataset.ran;
    out.style = getComputedStyle(document.body).backgroundColor;
    const manifest = await fetch("manifest.webmanifest");
    out.manifestType = manifest.headers.get("content-type");
    out.nosniff = manifest.headers.get("x-content-type-options");
    out.missing = (await fetch("assets/missing.js")).status;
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
    // A script that failed part way leaves no object here; stopping now prints the whole report
    // instead of failing in the lookups below.
    ASSERT_TRUE(r.is_object()) << w.report.dump();
    // Comparing the whole object also shows that the call was rejected: a resolved one would hold
    // "ok" instead.
    EXPECT_EQ(r["unknown"], json({{"error", "unknown command: opener|nothing"}}));
    EXPECT_EQ(r["file"], json({{"error", "not allowed to open this address: file:///etc/passwd"}}));
    EXPECT_EQ(r["script"], json({{"error", "not allowed to open this address: javascript:alert(1)"}}));
    // The text sent was 42 under the id 0. It is valid JSON but not an object, so this goes beyond
    // a mere syntax check.
    EXPECT_EQ(r["malformed"], json({{"error", "malformed message"}}));
    // The address is tel: with 70000 digits. The scheme is one the opener accepts, so the size is
    // what gets it refused.
    EXPECT_EQ(r["tooLarge"], json({{"error", "message too large"}}));
    // The extra argument is 1 wrapped in 20 arrays, next to a short tel: address that would not be
    // refused for its scheme.
    EXPECT_EQ(r["tooDeep"], json({{"error", "arguments nested too deeply"}}));
    EXPECT_EQ(r["handler"], "undefined");
    EXPECT_EQ(r["frameHandler"], "undefined");
    EXPECT_EQ(r["frameHost"], "undefined");
    // The policy's script-src has 'wasm-unsafe-eval' but not 'unsafe-eval': WebAssembly may
    // compile while eval and new Function throw.
    EXPECT_EQ(r["eval"], "blocked");
    EXPECT_EQ(r["fn"], "blocked");
    // instantiateStreaming rejects a response that is not application/wasm, so this also checks
    // the type the file is served with.
    EXPECT_EQ(r["wasm"], "object");
    EXPECT_EQ(r["module"], "yes");
    EXPECT_EQ(r["style"], "rgb(19, 24, 36)");
    EXPECT_EQ(r["manifestType"], "application/manifest+json");
    EXPECT_EQ(r["missing"], 404);
    EXPECT_EQ(r["nosniff"], "nosniff");
    for (const char *part : {"script-src 'self' 'wasm-unsafe-eval'", "form-action 'none'", "base-uri 'none'"})
        EXPECT_NE(r["policy"].get<std::string>().find(part), std::string::npos) << part;
    // One entry per click, telling whether an earlier handler had cancelled it by the time it
    // bubbled up to the window. The outside address is taken over with _blank or ctrl, but not
    // when plain or with alt held; about.html is the page's own origin and is left alone even with
    // _blank. The script's listener then cancels each click itself, so none navigates.
    EXPECT_EQ(r["links"], json({true, true, false, false, false}));
    // The value 4 is missing because a callback registered as once is gone after its first run,
    // and 5 because "every" was unregistered before it.
    EXPECT_EQ(r["callbacks"], json::parse(R"({"distinct":true,"calls":[["every",1],["every",2],["once",3]]})"));
}

// Both launches use this test's home folder and so the same profile. The first has exited before
// the second starts, which means the value must have come from disk.
TEST_F(WindowTest, LocalStorageSurvivesARestart) {
    const std::string value = "kept-" + std::to_string(getpid());
    Window first = open(GLINTARA_PROBE_FIXTURE, "localStorage.setItem('glintara.test', '" + value + "'); return 1;");
    ASSERT_EQ(first.status, 0) << first.err;
    Window second = open(GLINTARA_PROBE_FIXTURE, "return localStorage.getItem('glintara.test');");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.report["result"], value);
}

// The window never leaves the game: not by script, not by a form, not into a new window.
TEST_F(WindowTest, NavigationAwayFromThePrivateOriginIsRefused) {
    // A server that really answers, so that a request slipping out would be counted rather than
    // lost in a failed connection.
    RemoteSite site;
    // Tries a new window, a form and a script redirect in turn. The pauses are needed because
    // submitting and setting location.href only start a navigation; reading the address at once
    // would prove nothing.
    const std::string script = R"JS(
    const away = ")JS" + site.url("/evil.html") +
                               R"JS(";
    const out = {};
    out.popup = window.open(away) === null;
    const form = document.createElement("form");
    form.method = "POST";
    form.action = away;
    document.body.append(form);
    form.submit();
    await new Promise((r) => setTimeout(r, 300));
    location.href = away;
    await new Promise((r) => setTimeout(r, 1500));
    out.href = location.href;
    return out;
  )JS";
    Window w = open(GLINTARA_PROBE_FIXTURE, script);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.report["uri"], std::string(host_names::kEntryUrl)) << w.report.dump();
    EXPECT_EQ(w.report["result"], json({{"popup", true}, {"href", std::string(host_names::kEntryUrl)}}));
    // Staying on the page is not enough: a request sent and then dropped would already have
    // carried data out.
    EXPECT_EQ(site.requests(), 0);
}

// Links the player follows leave through the URL opener and its allow-list;
// here a stand-in handler for tel: and https: writes down what it was given.
TEST_F(WindowTest, ClickedOutsideLinksGoToTheDesktopsHandler) {
    // The handler appends a line for each address it receives, so the file shows both what was
    // opened and how often.
    const fs::path opened = home / "opened.txt";
    // An output stream does not create missing folders, and the program's own start comes too late
    // for these files.
    fs::create_directories(home / "data" / "applications");
    fs::create_directories(home / "config");
    // In the Exec line the extra "sh" becomes $0 of the inline script, which puts the address from
    // %u into $1. The unnamed stream closes at the end of the statement, so the file is complete
    // before the launch.
    std::ofstream(home / "data" / "applications" / "glintara-test-opener.desktop")
        << "[Desktop Entry]\nType=Application\nName=opener\nNoDisplay=true\n"
        << "Exec=sh -c 'echo \"$1\" >> " << opened.string() << "' sh %u\n"
        << "MimeType=x-scheme-handler/tel;x-scheme-handler/https;\n";
    std::ofstream(home / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/tel=glintara-test-opener.desktop\n"
        << "x-scheme-handler/https=glintara-test-opener.desktop\n";
    const std::string script = R"JS(
    const a = document.createElement("a");
    document.body.append(a);
    const follow = (href) => { a.href = href; a.click(); };
    follow("tel:+4930123456");
    follow("https://elsewhere.example/");  // not the build's own: refused
    follow("ftp://elsewhere.example/");    // not a kind the desktop opens for the game
    location.href = "tel:999";              // a script, not the player
    await new Promise((r) => setTimeout(r, 2000));
    return location.href;
  )JS";
    Window w = open(GLINTARA_PROBE_FIXTURE, script);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.report["result"], std::string(host_names::kEntryUrl));
    std::ifstream in(opened);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The https address and tel:999 have a registered handler too, so either of them getting
    // through would add a line. If nothing was opened the file is missing, reads as empty and
    // fails here as well.
    EXPECT_EQ(text, "tel:+4930123456\n");
}

// Every file under `folder` whose name holds one of `words`.
std::vector<std::string> filesNamed(const fs::path &folder, const std::vector<std::string> &words) {
    std::vector<std::string> found;
    // Folders are matched as well as files, and a name that holds two of the words is listed
    // twice; callers that expect an empty result are not affected.
    for (const auto &entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied))
        for (const std::string &word : words)
            if (entry.path().filename().string().find(word) != std::string::npos) found.push_back(entry.path());
    return found;
}

TEST_F(WindowTest, NothingIsEverDownloaded) {
    RemoteSite site;
    // Points the desktop's download folder into this test's home, and creates it below, so a
    // download would have somewhere to land that the final search covers.
    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n";
    fs::create_directories(home / "Downloads");
    // Three sources that reach the download code differently: a data: address, a blob made by the
    // page, and a server's attachment.
    const std::string script = R"JS(
    const a = document.createElement("a");
    document.body.append(a);
    const fetchAs = (href, name) => { a.href = href; a.download = name; a.click(); };
    fetchAs("data:text/plain,hello", ".bashrc");
    fetchAs(URL.createObjectURL(new Blob(["a note"])), "blob-note.txt");
    fetchAs(")JS" + site.url("/invoice.pdf") +
                               R"JS(", "invoice.pdf");
    await new Promise((r) => setTimeout(r, 2500));
    return location.href;
  )JS";
    Window w = open(GLINTARA_PROBE_FIXTURE, script);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.report["result"], std::string(host_names::kEntryUrl));
    // Parts of names are searched in the whole home folder, so a renamed or partial file such as
    // "invoice.pdf.part" would be found too.
    EXPECT_EQ(filesNamed(home, {"bashrc", "note", "invoice"}), std::vector<std::string>{});
}

// The namespaces of each of the program's processes, from the probe's report.
std::map<std::string, json> namespacesByName(const json &report) {
    std::map<std::string, json> seen;
    // Processes that share a name share an entry, and the last one in the report wins.
    for (const json &p : report["processes"]) seen[p["name"].get<std::string>()] = p["ns"];
    return seen;
}

TEST_F(WindowTest, TheWebProcessRunsInItsOwnSandbox) {
    Window w = open(GLINTARA_PROBE_FIXTURE, "return 1;");
    ASSERT_EQ(w.status, 0) << w.err;
    const std::string unsandboxed = "glintara: the web view runs without its sandbox: ";
    // On a machine that cannot sandbox, the program says so and there is nothing to compare. The
    // skip message is the rest of that line; without a newline the length is huge and substr cuts
    // it at the end of the text.
    if (size_t at = w.err.find(unsandboxed); at != std::string::npos)
        GTEST_SKIP() << w.err.substr(at, w.err.find('\n', at) - at);
    ASSERT_TRUE(w.report["processes"].is_array()) << w.report.dump();
    std::map<std::string, json> ns = namespacesByName(w.report);
    // Linux keeps 15 characters of a process name, hence the missing end. Checking first matters
    // because the map's [] below would otherwise add an empty entry.
    ASSERT_TRUE(ns.count("WebKitWebProces")) << w.report["processes"].dump();
    const json &own = w.report["ns"];
    for (const char *kind : {"mnt", "pid", "net"}) {
        // An empty own value would differ from the web process's and let the next check pass for
        // no reason.
        EXPECT_FALSE(own[kind].get<std::string>().empty()) << kind;
        EXPECT_NE(ns["WebKitWebProces"][kind], own[kind]) << kind;
    }
}

// Where bubblewrap cannot run, the game still starts, and says why it is unsandboxed.
TEST_F(WindowTest, WithoutBubblewrapTheWindowOpensUnsandboxed) {
    // PATH is changed through env and not through the environment map, because xvfb-run has to
    // find its own tools on the normal PATH.
    Window w = run({"env", "PATH=/nonexistent", GLINTARA_PROBE_FIXTURE}, "return document.title;", 0);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.report["result"], "fixture");
    EXPECT_NE(w.err.find("glintara: the web view runs without its sandbox: bubblewrap (bwrap) is not installed"),
              std::string::npos)
        << w.err;
}

// A bubblewrap whose trial run fails (as in a container without user namespaces): the
// game starts unsandboxed and names the first line bwrap wrote.
TEST_F(WindowTest, ABubblewrapThatCannotMakeNamespacesLeavesTheWindowUnsandboxed) {
    fs::path bin = home / "bin";
    fs::create_directories(bin);
    // Two lines go to standard error so that the check below, whose text ends in a newline right
    // after the first, can show that the second is not run into the message.
    std::ofstream(bin / "bwrap") << "#!/bin/sh\necho 'bwrap: No permissions to create a new namespace' >&2\n"
                                    "echo 'second line' >&2\nexit 1\n";
    // A newly written file has no execute permission, and without it this bwrap could not be run
    // at all. Its script gets by on /bin/sh and shell builtins, since PATH will hold just this
    // folder.
    fs::permissions(bin / "bwrap", fs::perms::owner_all);
    Window w = run({"env", "PATH=" + bin.string(), GLINTARA_PROBE_FIXTURE}, "return document.title;", 0);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.report["result"], "fixture");
    EXPECT_NE(w.err.find("glintara: the web view runs without its sandbox: bwrap cannot make its namespaces here: "
                         "bwrap: No permissions to create a new namespace\n"),
              std::string::npos)
        << w.err;
}

// A web process that keeps dying is not restarted forever, and the player is told.
TEST_F(WindowTest, AWebProcessThatDiesTwiceLeavesAWayOut) {
    Window w = run({GLINTARA_PROBE_FIXTURE}, "return document.title;", 0,
                   {{"GLINTARA_PROBE_KILLS", "2"}, {"GLINTARA_PROBE_CLICK", "Reload"}});
    ASSERT_EQ(w.status, 0) << w.err;
    // The state recorded between the second kill and the click on Reload; the result and address
    // checked further down come from after it.
    const json &stopped = w.report["afterKills"];
    EXPECT_EQ(stopped["labels"], json({"glintara stopped unexpectedly"})) << w.report.dump();
    EXPECT_EQ(stopped["buttons"], json({"Reload", "Quit"}));
    // Reload brings the game back in the same window.
    EXPECT_EQ(w.report["result"], "fixture") << w.report.dump();
    EXPECT_EQ(w.report["uri"], std::string(host_names::kEntryUrl));
    size_t reasons = 0;
    // Stepping one past each match finds the next one. Two kills must give two messages, including
    // the one after which the page is not restarted by itself.
    for (size_t at = 0; (at = w.err.find("glintara: the web view's process crashed", at)) != std::string::npos; ++at)
        ++reasons;
    EXPECT_EQ(reasons, 2u) << w.err;
}

// Two windows on one profile would each overwrite the other's progress.
TEST_F(WindowTest, ASecondLaunchShowsTheRunningWindow) {
    // One session bus for both launches; the second starts once the first owns its name.
    const std::string line = R"SH(
      "$0" & first=$!
      for try in $(seq 100); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
          --method org.freedesktop.DBus.NameHasOwner com.nimbra.glintara 2>/dev/null | grep -q true && break
        sleep 0.2
      done
      GLINTARA_PROBE_WAIT_MS=0 "$0"
      echo "second launch: $?" >&2
      wait $first
    )SH";
    // sh -c takes the argument after the script as $0, so "$0" is the program. The script polls up
    // to 100 times with 0.2 s pauses for the name to be owned. The first window's 5000 ms keep it
    // open for the second launch, which overrides the wait with 0. Ending on wait makes the status
    // checked below that of the first launch; the second's is echoed to standard error.
    Window w = run({"dbus-run-session", "--", "sh", "-c", line, GLINTARA_PROBE_FIXTURE}, "return 1;", 5000);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("second launch: 0"), std::string::npos) << w.err;
    EXPECT_EQ(w.lines, 1) << "one window, closed once";
    EXPECT_EQ(w.report["windows"], 1) << w.report.dump();
    // One activation from the first launch itself and one passed on by the second.
    EXPECT_EQ(w.report["activations"], 2) << "the second launch reached the first";
}

TEST_F(WindowTest, WithoutAUsableProfileFolderTheStartFails) {
    // A regular file where a parent folder is needed makes creating the folder fail for root as
    // well, unlike the permission case at the end.
    std::ofstream(home / "a-file") << "in the way";
    struct {
        const char *what, *variable;
        fs::path folder;
    } cases[] = {
        {"data below a file", "XDG_DATA_HOME", home / "a-file" / "data"},
        {"cache below a file", "XDG_CACHE_HOME", home / "a-file" / "cache"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window w = run({GLINTARA_PROBE_FIXTURE}, "return 1;", 0, {{c.variable, c.folder.string()}});
        EXPECT_NE(w.status, 0);
        // rfind from position 0 can match only at the very start, so this tests that the message
        // comes first.
        EXPECT_EQ(w.err.rfind("glintara could not start: ", 0), 0u) << w.err;
        EXPECT_NE(w.err.find(c.folder.string()), std::string::npos) << w.err;
        EXPECT_EQ(w.lines, 0);
    }
    if (geteuid() == 0) return; // folder permissions do not bind root
    fs::create_directories(home / "locked");
    // Without write permission the folder can be entered and listed, but nothing can be created in
    // it.
    fs::permissions(home / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    Window w = run({GLINTARA_PROBE_FIXTURE}, "return 1;", 0, {{"XDG_DATA_HOME", (home / "locked").string()}});
    // Given back before TearDown, which could not delete anything inside the folder without write
    // permission.
    fs::permissions(home / "locked", fs::perms::owner_all);
    EXPECT_NE(w.status, 0);
    EXPECT_EQ(w.err.rfind("glintara could not start: ", 0), 0u) << w.err;
}

TEST_F(WindowTest, WithoutADisplayTheStartFails) {
    // Started directly, not through run(), because xvfb-run would supply a display. Both variables
    // are emptied so that neither X11 nor Wayland is picked up from the developer's session.
    ProcessResult r = runProcess({GLINTARA_PROBE_FIXTURE}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 30);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err.rfind("glintara could not start: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

// Distinct colours in a PNG, to tell a painted scene from an empty window.
size_t colours(const std::string &png) {
    GdkPixbuf *pixbuf = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    // A missing or unreadable picture counts as no colours, so the caller's comparison fails
    // instead of the test crashing.
    if (!pixbuf) return 0;
    std::set<uint32_t> seen;
    // Rows may be padded, so the step from one row to the next is the stride and not width times
    // channels.
    int n = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar *px = gdk_pixbuf_read_pixels(pixbuf);
    // Every second pixel in both directions is a quarter of the picture. The count can therefore
    // be too low but never too high, which suits a lower bound.
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); y += 2)
        for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); x += 2) {
            const guchar *p = px + y * stride + x * n;
            // Packs red, green and blue into one number, so rgb(19, 24, 36) becomes 0x131824.
            // Alpha is left out.
            seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    // The pixels belong to the pixbuf, so it is released only after the last read.
    g_object_unref(pixbuf);
    return seen.size();
}

TEST_F(WindowTest, TheGamePaintsTheWindow) {
    if (!fs::exists(fs::path(GLINTARA_DIST) / "index.html")) GTEST_SKIP() << "the page is not built into dist/";
    const std::string shot = GLINTARA_SHOT_DIR "/game.png";
    // The 3000 ms give the game time to load and draw before the script counts its canvases.
    Window w = open(GLINTARA_PROBE_GAME, "return document.querySelectorAll('canvas').length;", 3000, shot);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_GE(w.report["result"].get<int>(), 1);
    EXPECT_GT(colours(shot), 500u) << "see " << shot;
}

} // namespace
} // namespace glintara
