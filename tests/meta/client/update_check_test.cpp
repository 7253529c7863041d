// The update check on each build: the web asks nothing, the desktop asks its host, the mobile
// build reads the update file and drives the shell's bundle updater.
#include "meta/client/update_check.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/http_fake.h"
#include "tests/support/storage_fake.h"
#include "tests/support/updater_fakes.h"

namespace nimbra {
namespace {

// The fakes and the recorded output of one update check. A test sets up the fakes first, then
// calls run and reads the three lists; each check uses a new object, so no stored version or call
// carries over.
struct Check {
    glintara::FakeHttp http;
    glintara::FakeStorage storage;
    glintara::FakeHostUpdater host;
    glintara::FakeBundleUpdater bundles;
    // False passes a null bundle updater, which is how the code under test learns that the shell
    // has none.
    bool hasBundles = true;
    // Results are a list because one check can report twice: "installing" first, then an error if
    // the install fails.
    std::vector<std::string> notices, toasts, results;

    // Runs as version 0.3.3, which is why an update file naming 0.3.3 gives "current" and one
    // naming 0.3.4 or 0.4 gives an update. The callbacks and ports point into this object, so it
    // has to outlive the check.
    void run(Platform platform) {
        UpdateTarget target{platform, "glintara", "glintara", "0.3.3", "https://games.example"};
        UpdateUi ui{[this](const std::string &t) { notices.push_back(t); },
                    [this](const std::string &t) { toasts.push_back(t); }};
        checkForUpdate(target, {http, storage, &host, hasBundles ? &bundles : nullptr}, ui,
                       [this](const std::string &r) { results.push_back(r); });
    }
};

TEST(UpdateCheck, WebAsksNothing) {
    Check c;
    c.run(Platform::Web);
    EXPECT_EQ(c.results, (std::vector<std::string>{"web"}));
    EXPECT_TRUE(c.http.sent.empty());
}

// Four runs cover no offer, an install, an install that fails and a check that fails.
TEST(UpdateCheck, DesktopAsksTheHost) {
    Check current;
    current.run(Platform::Desktop);
    EXPECT_EQ(current.results, (std::vector<std::string>{"current"}));
    EXPECT_TRUE(current.notices.empty());

    Check offered;
    // The 3 is the handle that must come back in the install call; the version text is used only
    // in the notice.
    offered.host.offer = glintara::UpdateOffer{3, "0.3.4"};
    offered.run(Platform::Desktop);
    EXPECT_EQ(offered.notices, (std::vector<std::string>{"Updating glintara to version 0.3.4…"}));
    EXPECT_EQ(offered.host.installs, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(offered.results, (std::vector<std::string>{"installing"}));

    Check broken; // the install failed after it began: the failure follows
    broken.host.offer = glintara::UpdateOffer{3, "0.3.4"};
    broken.host.installError = "the signature does not match";
    broken.run(Platform::Desktop);
    EXPECT_EQ(broken.results, (std::vector<std::string>{"installing", "error: the signature does not match"}));

    // A failed check passes the host's message on after "error: " and must not go on to an
    // install.
    Check failing;
    failing.host.checkError = "Could not fetch a valid release JSON from the remote";
    failing.run(Platform::Desktop);
    EXPECT_EQ(failing.results,
              (std::vector<std::string>{"error: Could not fetch a valid release JSON from the remote"}));
    EXPECT_TRUE(failing.host.installs.empty());
    EXPECT_TRUE(failing.http.sent.empty()); // the host has its own update address
}

// A bundle that is already downloaded is switched to at once, and its version is stored as tried.
// If the same version is met again while 0.3.3 still runs, it is only queued for the next start,
// so a bundle that does not take cannot cause a switch on each start.
TEST(UpdateCheck, MobileSwitchesOnceThenQueues) {
    const std::string file = R"({"version":"0.3.4","url":"https://games.example/b.zip","sha256":"ab12"})";
    // Bundles without a value stand for a list call that fails, which differs from an empty list.
    // The calls leave out the leading "ready", which is added below.
    struct Case {
        const char *name;
        bool hasBundles;
        glintara::HttpResponse answer;
        std::optional<std::vector<glintara::Bundle>> bundles;
        std::optional<std::string> tried;
        std::vector<std::string> calls; // after "ready"
        const char *result;
    };
    // A bundle is used only if both its version and its status fit: b0 with status "error" is
    // passed over for b1, and a good 0.3.2 does not stand in for 0.3.4. A failed list leads to a
    // download, as if nothing were there. The file without "sha256" still downloads, with an empty
    // checksum, hence the trailing space in "download u 0.4 ".
    const std::vector<Case> cases = {
        {"no bundle updater", false, {200, file}, {}, {}, {}, "no-plugin"},
        {"no update file", true, {404, ""}, {}, {}, {}, "no-manifest"},
        {"no connection", true, {0, ""}, {}, {}, {}, "no-manifest"},
        {"the same version", true, {200, R"({"version":"0.3.3","url":"u"})"}, {}, {}, {}, "current"},
        {"no version", true, {200, R"({"url":"u"})"}, {}, {}, {}, "current"},
        {"a file that is not JSON", true, {200, "<html>"}, {}, {}, {}, "error: the update file is not a JSON object"},
        {"downloaded, first time",
         true,
         {200, file},
         std::vector<glintara::Bundle>{{"b0", "0.3.4", "error"}, {"b1", "0.3.4", "success"}},
         {},
         {"list", "set b1"},
         "switching"},
        {"downloaded, tried before",
         true,
         {200, file},
         std::vector<glintara::Bundle>{{"b1", "0.3.4", "success"}},
         "0.3.4",
         {"list", "next b1"},
         "queued"},
        {"not downloaded yet",
         true,
         {200, file},
         std::vector<glintara::Bundle>{{"b0", "0.3.2", "success"}},
         {},
         {"list", "download https://games.example/b.zip 0.3.4 ab12", "next new-0.3.4"},
         "queued"},
        {"the list fails",
         true,
         {200, R"({"version":"0.4","url":"u"})"},
         std::nullopt,
         {},
         {"list", "download u 0.4 ", "next new-0.4"},
         "queued"},
    };
    for (const Case &k : cases) {
        Check c;
        c.hasBundles = k.hasBundles;
        c.http.serve = [&](const glintara::HttpRequest &) { return k.answer; };
        c.bundles.bundles = k.bundles;
        // The key holds the version last switched to, kept apart for each game by its id.
        if (k.tried) c.storage.values["nimbra.update.tried.glintara"] = *k.tried;
        c.run(Platform::Android);
        EXPECT_EQ(c.results, (std::vector<std::string>{k.result})) << k.name;
        // Without a bundle updater the check ends before it fetches the update file, since nothing
        // could use the answer.
        if (!k.hasBundles) {
            EXPECT_TRUE(c.http.sent.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(c.http.sent.size(), 1u) << k.name;
        EXPECT_EQ(c.http.sent[0].url, "https://games.example/updates/glintara/android.json") << k.name;
        // A cached copy of the file could name an old version and hide a new one, so the request
        // must bypass the cache.
        EXPECT_TRUE(c.http.sent[0].noStore) << k.name;
        std::vector<std::string> calls = k.calls;
        // The updater is told "ready" in all these cases, even when the file is missing or broken.
        // That call must not depend on how the check turns out.
        calls.insert(calls.begin(), "ready");
        EXPECT_EQ(c.bundles.calls, calls) << k.name;
        // What is stored is the version, not the bundle's id b1, because the next check compares
        // it with the version in the update file.
        if (std::string(k.result) == "switching") {
            EXPECT_EQ(c.storage.values["nimbra.update.tried.glintara"], "0.3.4") << k.name;
        }
        // The version is read from the answer itself, so the same check serves 0.3.4 and 0.4.
        if (std::string(k.result) == "queued") {
            std::string version = nlohmann::json::parse(k.answer.body)["version"];
            EXPECT_EQ(c.toasts, (std::vector<std::string>{"glintara " + version +
                                                          " is ready. It starts next time you open the game."}))
                << k.name;
        }
    }
}

// An empty text lets that step succeed. A downloaded bundle that was never tried leads to the
// switch; an empty list leads to the download and, if that works, to the queueing.
TEST(UpdateCheck, MobileFailuresOfTheUpdaterAreErrors) {
    const std::string file = R"({"version":"0.3.4","url":"u"})";
    struct Case {
        const char *name;
        std::vector<glintara::Bundle> bundles;
        std::string failSet, failDownload, failNext;
        const char *result;
    } cases[] = {
        {"switching", {{"b1", "0.3.4", "success"}}, "no such bundle", "", "", "error: no such bundle"},
        {"downloading", {}, "", "checksum mismatch", "", "error: checksum mismatch"},
        {"queueing", {}, "", "", "disk full", "error: disk full"},
    };
    for (const Case &k : cases) {
        Check c;
        c.http.serve = [&](const glintara::HttpRequest &) { return glintara::HttpResponse{200, file}; };
        c.bundles.bundles = k.bundles;
        c.bundles.failSet = k.failSet;
        c.bundles.failDownload = k.failDownload;
        c.bundles.failNext = k.failNext;
        c.run(Platform::Android);
        EXPECT_EQ(c.results, (std::vector<std::string>{k.result})) << k.name;
        // The toast promises a new version at the next start, so it must not appear when a step
        // has failed.
        EXPECT_TRUE(c.toasts.empty()) << k.name;
    }
}

} // namespace
} // namespace nimbra
