/*
 * Checks how requests for embedded web assets are answered and which Content-Security-Policy goes
 * with them. Most cases build a server from the embedded assets, an origin and a policy, pass a
 * method and path to serveAsset, and inspect the returned status, headers and body. Expected
 * bodies are read from the fixture folder on disk, so the embedded copy is compared with its
 * source. The last cases swap in hand-made asset tables to reach the answers for an empty and a
 * damaged set.
 */
#include "src/serve.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/page_policy.h"

namespace glintara {
namespace {

// The name must match in exact case and the first match wins. The "<absent>" marker lets a test
// assert a missing header with the same EXPECT_EQ as a present one.
std::string header(const AssetResponse &r, const std::string &name) {
    for (const auto &[n, v] : r.headers)
        if (n == name) return v;
    return "<absent>";
}

// Binary mode keeps the bytes of pictures and wasm unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string fixtureFile(const std::string &path) {
    std::ifstream in(std::string(GLINTARA_FIXTURE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

AssetServer fixtureServer() {
    return {embeddedAssets(), "glintara://glintara.localhost",
            contentSecurityPolicy({"https://site.example", "https://service.example"})};
}

// form-action and base-uri do not fall back to default-src, so they are named.
TEST(Policy, ExtendsScriptAndConnectSourcesAndAllowsNoFormsOrBase) {
    EXPECT_EQ(contentSecurityPolicy({"https://site.example", "https://service.example"}),
              "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
              "img-src 'self' data: blob:; font-src 'self'; "
              "connect-src 'self' https://site.example https://service.example; form-action 'none'; base-uri 'none'");
    EXPECT_EQ(contentSecurityPolicy({}), "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                                         "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'; "
                                         "form-action 'none'; base-uri 'none'");
}

TEST(Serve, PolicyOnHtmlOnlyOriginAndNoSniffingOnEveryAnswer) {
    AssetServer server = fixtureServer();
    struct {
        const char *path;
        bool html;
    } cases[] = {
        {"/", true},
        {"/about", true},
        {"/no/such/page", true},
        {"/manifest.webmanifest", false},
        {"/app.js", false},
        {"/style.css", false},
        {"/art/t0.webp", false},
        {"/assets/game.wasm", false},
        {"/logo.svg", false},
        {"/assets/font-600.woff2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        AssetResponse r = serveAsset(server, "GET", c.path);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "glintara://glintara.localhost");
        EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
        // Only pages carry the policy. "/no/such/page" counts as one because a path without a file
        // extension falls back to the entry page with status 200.
        EXPECT_EQ(header(r, "Content-Security-Policy"), c.html ? server.policy : "<absent>");
    }
}

TEST(Serve, AnswersWithTheFilesOwnBytes) {
    AssetServer server = fixtureServer();
    for (const char *path : {"index.html", "art/t0.webp", "assets/game.wasm", "icon-192.png", "theme/DARK.CSS"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(serveAsset(server, "GET", std::string("/") + path).body, fixtureFile(path));
    }
    // No extension, so the entry page answers, even below /art; "/art/nothing.webp" gets a 404
    // instead.
    EXPECT_EQ(serveAsset(server, "GET", "/art/missing").body, fixtureFile("index.html"));
}

TEST(Serve, RefusesWritesAndAnswersWhatItCannotFind) {
    AssetServer server = fixtureServer();
    for (const char *method : {"POST", "PUT", "DELETE"}) {
        AssetResponse r = serveAsset(server, method, "/index.html");
        EXPECT_EQ(r.status, 405) << method;
        EXPECT_EQ(header(r, "Content-Security-Policy"), "<absent>");
        EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff");
    }
    // A missing script, style or picture shows up as missing, not as the entry page.
    for (const char *path : {"/missing.js", "/art/nothing.webp", "/theme/none.css"}) {
        AssetResponse r = serveAsset(server, "GET", path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.contentType, "text/plain") << path;
        EXPECT_EQ(header(r, "X-Content-Type-Options"), "nosniff") << path;
    }
    // C++ has no zero-length arrays, so one blank entry stands here and the count of 0 passed
    // below makes the set empty.
    static const AssetEntry none[] = {{"", 0, 0, 0}};
    AssetServer empty{{nullptr, none, 0}, server.origin, server.policy};
    EXPECT_EQ(serveAsset(empty, "GET", "/").status, 404);
}

TEST(Serve, DamagedContentIsAnErrorNotGarbage) {
    // Four 0xff bytes stand in for the content of index.html and cannot be unpacked, so the
    // request must end in a 500.
    static const unsigned char blob[] = {0xff, 0xff, 0xff, 0xff};
    static const AssetEntry entries[] = {{"index.html", 0, 4, 100}};
    AssetServer server{{blob, entries, 1}, "o", "p"};
    AssetResponse r = serveAsset(server, "GET", "/");
    EXPECT_EQ(r.status, 500);
}

} // namespace
} // namespace glintara
