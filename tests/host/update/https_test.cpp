// The update check and download over real HTTPS on 127.0.0.1, against a
// certificate authority and minisign keys made for the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "src/update/updater.h"
#include "tests/host/update/update_fixture.h"

namespace glintara::update {
namespace {

using nlohmann::json;

const std::string kProgram = std::string("\x7f"
                                         "ELF glintara 0.3.4",
                                         18) +
                             std::string(100000, 'p');

// What the test server sends for one path. With status 302 the body is not sent but used as the
// Location to redirect to.
struct Answer {
    int status = 200;
    std::string body;
    size_t declaredLength = 0; // a Content-Length far beyond the body, when set
    int delayMs = 0;           // before answering
};

// Runs the real check and download code against a local HTTPS server. Each test fills the answers
// map, adjusts settings if needed and calls check(); the handler looks the path up in the map and
// records the request's headers in seen. Handlers read the map without a lock, so an answer must
// be in place before the request that needs it is made.
class UpdateHttps : public ::testing::Test {
protected:
    // The certificate authority and the signing key are made once and shared by the whole suite,
    // while the server, answers and settings are new for each test.
    static void SetUpTestSuite() {
        ca = new TestCa;
        key = new SigningKey;
    }
    static void TearDownTestSuite() {
        delete ca;
        delete key;
    }
    static TestCa *ca;
    static SigningKey *key;

    std::map<std::string, Answer> answers; // path -> answer
    std::mutex seenLock;
    // Headers of each request in order of arrival, including requests answered with 404. Handlers
    // append under seenLock because they run on the server's threads.
    std::vector<httplib::Headers> seen;
    // After what its handler reads, so it stops (and a stalled answer ends) before that goes.
    HttpsServer server{*ca};
    // The running build. These facts give the manifest keys looked up, linux-x86_64-bin and then
    // linux-x86_64, and 0.3.3 is the version an offer has to beat.
    BuildFacts facts{"0.3.3", "linux", "x86_64", "bin"};
    UpdateSettings settings;

    void SetUp() override {
        server.routes().Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
            {
                // The lock is held only for this inner block. If it lasted through the delay
                // below, a stalled answer would hold up every other request.
                std::lock_guard<std::mutex> lock(seenLock);
                seen.push_back(req.headers);
            }
            auto it = answers.find(req.path);
            if (it == answers.end()) {
                res.status = 404;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(it->second.delayMs));
            res.status = it->second.status;
            if (res.status == 302) {
                res.set_header("Location", it->second.body);
            } else if (it->second.declaredLength) {
                // Announces the full length, sends a single byte and then returns false to break
                // off. The client sees an enormous Content-Length without the test having to
                // produce that much data.
                res.set_content_provider(it->second.declaredLength, "application/octet-stream",
                                         [](size_t, size_t, httplib::DataSink &sink) {
                                             sink.write("x", 1);
                                             return false;
                                         });
            } else {
                res.set_content(it->second.body, "application/octet-stream");
            }
        });
        // Must come before the server.url() calls here and in manifest(), which need the port.
        server.start();
        settings.endpoints = {server.url("/updates/glintara/linux.json")};
        settings.publicKey = key->publicKeyText();
        settings.caFile = ca->caFile();
    }

    // A manifest naming the program at /files/glintara-<version>, signed for `signedVersion`.
    json manifest(const std::string &version, const std::string &signedVersion = "") {
        // Besides returning the manifest, this registers the program under its download path, so a
        // later download works without further setup.
        answers["/files/glintara-" + version] = {200, kProgram};
        // The version inside the signed text can differ from the announced one. manifest("0.3.4",
        // "0.3.5") offers 0.3.4 with a signature made for 0.3.5.
        std::string sig =
            key->sign(kProgram, "file:glintara\tversion:" + (signedVersion.empty() ? version : signedVersion));
        return {
            {"version", version},
            {"pub_date", "2026-12-15T10:00:00Z"},
            {"notes", "Sharper gems"},
            {"platforms", {{"linux-x86_64", {{"url", server.url("/files/glintara-" + version)}, {"signature", sig}}}}}};
    }

    CheckResult check(const RequestOptions &options = {}) { return checkForUpdate(settings, facts, options); }

    // "null", the offered version, or the error text.
    std::string outcome(const CheckResult &r) {
        // An offered update is looked at first, and an empty error without an update reads as
        // "null", meaning there is nothing to install.
        return r.update ? r.update->manifest.version : r.error.empty() ? "null" : r.error;
    }
};
TestCa *UpdateHttps::ca = nullptr;
SigningKey *UpdateHttps::key = nullptr;

TEST_F(UpdateHttps, OffersOnlyANewerVersionForThisTarget) {
    const std::string path = "/updates/glintara/linux.json";
    // The offered version keeps its spelling, including a leading v. A pre-release of 0.3.4 is
    // newer than 0.3.3, and 0.3.3+build7 beats plain 0.3.3 although semantic versioning ignores
    // build metadata when ordering. With a 204 the body is not parsed, so its broken JSON does no
    // harm.
    struct Case {
        const char *name;
        Answer answer;
        const char *outcome;
    } cases[] = {
        {"the same version", {200, manifest("0.3.3").dump()}, "null"},
        {"an older version", {200, manifest("0.3.2").dump()}, "null"},
        {"a newer version with a v", {200, manifest("v0.3.4").dump()}, "v0.3.4"},
        {"a newer pre-release", {200, manifest("0.3.4-beta.1").dump()}, "0.3.4-beta.1"},
        {"build metadata breaks the tie", {200, manifest("0.3.3+build7").dump()}, "0.3.3+build7"},
        {"no update: 204", {204, "{not even json"}, "null"},
        {"no manifest: 404", {404, ""}, "Could not fetch a valid release JSON from the remote"},
        {"no manifest: 500", {500, ""}, "Could not fetch a valid release JSON from the remote"},
        {"a signature missing",
         {200, json{{"version", "0.3.4"}, {"url", server.url("/files/x")}}.dump()},
         "the `signature` field was not set on the updater response"},
        {"only another installer kind",
         {200,
          json{{"version", "0.3.4"}, {"platforms", {{"linux-x86_64-deb", {{"url", "u"}, {"signature", "s"}}}}}}.dump()},
         "None of the fallback platforms `linux-x86_64-bin, linux-x86_64` were found in the response `platforms` object"},
        {"an answer over 1 MB",
         {200, json{{"version", "0.3.4"}, {"notes", std::string(1024 * 1024, 'n')}, {"url", "u"}, {"signature", "s"}}
                   .dump()},
         ""},
    };
    for (const Case &c : cases) {
        answers[path] = c.answer;
        std::string got = outcome(check());
        // The notes alone fill 1048576 bytes, so the JSON around them takes the answer over the
        // limit. Only the start of this message is compared, which is why the table leaves its
        // text empty.
        if (std::string(c.name) == "an answer over 1 MB")
            EXPECT_EQ(got.rfind("the answer is larger than the 1048576 bytes the updater accepts", 0), 0u) << got;
        else EXPECT_EQ(got, c.outcome) << c.name;
    }
}

TEST_F(UpdateHttps, TheRecordThePageReceives) {
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4").dump()};
    CheckResult r = check();
    ASSERT_TRUE(r.update) << r.error;
    // The 7 is chosen by the caller and must come back unchanged as rid.
    json record = updateRecord(*r.update, 7);
    EXPECT_EQ(record["rid"], 7);
    EXPECT_EQ(record["currentVersion"], "0.3.3");
    EXPECT_EQ(record["version"], "0.3.4");
    EXPECT_EQ(record["date"], "2026-12-15T10:00:00Z");
    EXPECT_EQ(record["body"], "Sharper gems");
    // The manifest is built a second time here, so the comparison also relies on signing the same
    // input giving the same text.
    EXPECT_EQ(record["rawJson"], manifest("0.3.4"));
    EXPECT_EQ(r.update->download.url, server.url("/files/glintara-0.3.4"));
}

TEST_F(UpdateHttps, SendsAcceptAndUserAgentAndTheCallersHeaders) {
    // A 204 is enough, since only the request headers matter in this test.
    answers["/updates/glintara/linux.json"] = {204, ""};
    check({{{"X-Channel", "beta"}}, std::nullopt, ""});
    // The caller's lower-case accept replaces the default instead of being sent beside it, while
    // the caller's User-Agent gives way to the updater's own.
    check({{{"accept", "application/vnd.glintara+json"}, {"User-Agent", "spoofed"}}, std::nullopt, ""});
    ASSERT_EQ(seen.size(), 2u);
    // Collects every value sent under a name, so a header sent twice makes a two-element list and
    // fails the comparison.
    auto header = [](const httplib::Headers &h, const char *name) {
        auto range = h.equal_range(name);
        std::vector<std::string> values;
        for (auto it = range.first; it != range.second; ++it) values.push_back(it->second);
        return values;
    };
    EXPECT_EQ(header(seen[0], "Accept"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(header(seen[0], "User-Agent"), std::vector<std::string>{"glintara-updater/0.3.3"});
    EXPECT_EQ(header(seen[0], "X-Channel"), std::vector<std::string>{"beta"});
    EXPECT_EQ(header(seen[1], "Accept"), std::vector<std::string>{"application/vnd.glintara+json"});
    EXPECT_EQ(header(seen[1], "User-Agent"), std::vector<std::string>{"glintara-updater/0.3.3"});
}

TEST_F(UpdateHttps, FallsThroughTheEndpointsInOrder) {
    answers["/bad.json"] = {200, "{\"version\": 3}"};
    answers["/good.json"] = {200, manifest("0.3.4").dump()};
    answers["/none.json"] = {204, ""};
    std::string down = "https://127.0.0.1:1/linux.json"; // nothing listens there
    // A 204 ends the search: in the third case /good.json is never used and the earlier 404 is
    // forgotten. In the fourth case no endpoint gives an answer, and the message about the
    // unusable manifest is kept over the later 404.
    struct Case {
        std::vector<std::string> endpoints;
        std::string outcome;
    } cases[] = {
        {{down, server.url("/missing.json"), server.url("/good.json")}, "0.3.4"},
        {{server.url("/bad.json"), server.url("/good.json")}, "0.3.4"}, // a later manifest forgets the failure
        {{server.url("/missing.json"), server.url("/none.json"), server.url("/good.json")}, "null"},
        {{server.url("/bad.json"), server.url("/missing.json")}, "missing field `version`"},
        {{}, "Updater does not have any endpoints set."},
    };
    for (const Case &c : cases) {
        settings.endpoints = c.endpoints;
        EXPECT_EQ(outcome(check()), c.outcome);
    }
    settings.endpoints = {down};
    // Only the beginning is fixed by the updater, so the cause that follows the address is not
    // compared.
    EXPECT_EQ(outcome(check()).rfind("error sending request for url (" + down + ")", 0), 0u);
}

TEST_F(UpdateHttps, TrustsOnlyHttpsItCanVerify) {
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4").dump()};
    answers["/to-http.json"] = {302, "http://127.0.0.1:1/linux.json"};
    answers["/to-https.json"] = {302, server.url("/updates/glintara/linux.json")};
    // A redirect is followed as long as it stays on https; the next check shows that one leading
    // to http fails.
    settings.endpoints = {server.url("/to-https.json")};
    EXPECT_EQ(outcome(check()), "0.3.4");
    settings.endpoints = {server.url("/to-http.json")};
    EXPECT_NE(outcome(check()).find("error sending request"), std::string::npos);
    settings.endpoints = {server.url("/updates/glintara/linux.json")};
    settings.caFile = ""; // the system's authorities do not know the test's
    EXPECT_NE(outcome(check()).find("error sending request"), std::string::npos);
    settings.caFile = ca->caFile();
    settings.publicKey = ""; // a build without a key offers nothing and asks nothing
    // Forgets the requests of the earlier checks, so that an empty list afterwards proves that
    // this one sent nothing.
    seen.clear();
    EXPECT_EQ(outcome(check()), "null");
    EXPECT_TRUE(seen.empty());
}

TEST_F(UpdateHttps, ACallersTimeOutEndsAStalledAnswer) {
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4").dump()};
    // The fields are status 200, body "{}", no declared length and a delay of 1500 ms.
    answers["/stalled.json"] = {200, "{}", 0, 1500};
    settings.endpoints = {server.url("/stalled.json"), server.url("/updates/glintara/linux.json")};
    // The 200 ms count for each endpoint separately. If they covered the whole check, the stalled
    // endpoint would use them up and leave nothing for the second.
    EXPECT_EQ(outcome(check({{}, 200, ""})), "0.3.4"); // the stalled endpoint is given up, the next one answers
    settings.endpoints = {server.url("/stalled.json")};
    std::string stalled = outcome(check({{}, 200, ""}));
    // Ended by the caller's 200 ms, not by the answer's 1.5 s stall; a busy machine adds a little.
    size_t at = stalled.find("timed out after ");
    ASSERT_NE(at, std::string::npos) << stalled;
    // "timed out after " is 16 characters long, so the number starts there, and atoi stops at the
    // first character that is not a digit.
    int ms = std::atoi(stalled.c_str() + at + 16);
    EXPECT_GE(ms, 200) << stalled;
    EXPECT_LT(ms, 1500) << stalled;
}

TEST_F(UpdateHttps, DownloadsWithEventsAndVerifies) {
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4").dump()};
    CheckResult r = check();
    ASSERT_TRUE(r.update) << r.error;
    std::vector<std::string> events;
    std::optional<std::uint64_t> length;
    size_t total = 0;
    // The three callbacks report the start with the announced length, each chunk, and the end.
    DownloadEvents on{[&](std::optional<std::uint64_t> n) {
                          events.push_back("Started");
                          length = n;
                      },
                      [&](size_t chunk) {
                          // How many chunks arrive depends on the connection, so a run of them is
                          // recorded as one "Progress". Calling back() needs a non-empty list, so
                          // "Started" has to come first.
                          if (events.back() != "Progress") events.push_back("Progress");
                          total += chunk;
                      },
                      [&] { events.push_back("Finished"); }};
    Downloaded d = downloadUpdate(*r.update, settings, facts, {}, on);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.file, kProgram);
    EXPECT_EQ(events, (std::vector<std::string>{"Started", "Progress", "Finished"}));
    // The optional equals the size only if it holds a value, so a missing Content-Length fails
    // here too.
    EXPECT_EQ(length, kProgram.size());
    EXPECT_EQ(total, kProgram.size());
    // The download is the latest request, after the check, and asks for binary data instead of
    // JSON.
    EXPECT_EQ(seen.back().find("Accept")->second, "application/octet-stream");
}

TEST_F(UpdateHttps, DownloadFailuresWithTheirTexts) {
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4", "0.3.5").dump()};
    // The check offers this update although its signature names another version; the mismatch only
    // comes out at download. The Update holds what it needs from the manifest, so replacing the
    // answer on the next line does not change it.
    Update signedForOther = *check().update;
    answers["/updates/glintara/linux.json"] = {200, manifest("0.3.4").dump()};
    Update good = *check().update;
    // Copies that differ from the good update only in their address, so each failure below comes
    // from what that address leads to.
    Update gone = good, plain = good, tampered = good, huge = good;
    gone.download.url = server.url("/files/gone");
    plain.download.url = "http://127.0.0.1:1/files/glintara-0.3.4";
    tampered.download.url = server.url("/files/tampered");
    // The last byte changes from p to q and the length stays the same, so only the signature check
    // can notice.
    answers["/files/tampered"] = {200, kProgram.substr(0, kProgram.size() - 1) + "q"};
    huge.download.url = server.url("/files/huge");
    // 300 * 1024 * 1024 is 314572800 bytes, above the limit of 268435456. The handler sends just
    // one byte, so the refusal has to rest on the declared length.
    answers["/files/huge"] = {200, "", 300u * 1024 * 1024};
    struct Case {
        const char *name;
        // A reference, so the updates above must outlive the table.
        const Update &update;
        std::string error;
    } cases[] = {
        {"not found", gone, "`Download request failed with status: 404 Not Found`"},
        {"an http address", plain,
         "the download address must use a secure protocol like `https`: http://127.0.0.1:1/files/glintara-0.3.4"},
        {"a tampered byte", tampered, "The signature verification failed"},
        {"signed for another version", signedForOther,
         "The update was signed for version 0.3.5 but the update endpoint announced version 0.3.4. The endpoint "
         "response may have been tampered with to force installing a different release."},
    };
    for (const Case &c : cases) {
        Downloaded d = downloadUpdate(c.update, settings, facts, {}, {});
        EXPECT_EQ(d.error, c.error) << c.name;
        // No bytes are handed back on failure, even in the cases where the complete file had
        // arrived before its signature was refused.
        EXPECT_EQ(d.file, "") << c.name;
    }
    Downloaded d = downloadUpdate(huge, settings, facts, {}, {});
    EXPECT_EQ(d.error.rfind("the answer is larger than the 268435456 bytes the updater accepts", 0), 0u) << d.error;
}

} // namespace
} // namespace glintara::update
