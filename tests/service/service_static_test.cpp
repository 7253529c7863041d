// What the service serves besides the API: the season file, the web build and the update folder,
// and how it refuses to start. These do not depend on the store, so they run on SQLite only.
#include <chrono>
#include <ctime>
#include <fstream>
#include <set>

#include "base/content_type.h"
#include "meta/json_text.h"
#include "meta/season_file.h"
#include "service/static_files.h"
#include "tests/service/service_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using ServiceFiles = ServiceTest;

// Creates the parent folders first, so callers can name nested paths such as assets/x.js in a
// folder that does not exist yet. Binary mode keeps the bytes as given, and the temporary stream
// closes at the end of the statement, so the file is complete before a service starts on it.
void writeFile(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The three samples begin with the leading bytes of their formats. The explicit lengths matter
// where a literal holds zero bytes: without them kWebp would stop after "RIFF" and kWasm would be
// empty.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
const std::string kWebp = std::string("RIFF\0\0\0\0WEBPVP8 ", 16);
const std::string kWasm = std::string("\0asm\1\0\0\0", 8);

// Lays out a build with content-named files under assets/ and plainly named ones elsewhere. It
// also puts secret.txt beside the web folder and a link to it inside, so the tests of the folder's
// limits have a real file to miss. Call it once per folder: create_symlink throws when the link
// already exists.
void writeWebBuild(const fs::path &web) {
    writeFile(web / "index.html", "<!doctype html><title>glintara</title>");
    writeFile(web / "sw.js", "// worker");
    writeFile(web / "manifest.webmanifest", "{}");
    writeFile(web / "assets/index-0123abcd89.js", "export {};");
    writeFile(web / "assets/index-0123abcd89.wasm", kWasm);
    writeFile(web / "assets/style-3b831779f9.css", "body{}");
    writeFile(web / "assets/fredoka-b62f2898.woff2", "wOF2");
    writeFile(web / "assets/fredoka-ca6f7ba0.woff", "wOFF");
    writeFile(web / "favicon.svg", "<svg/>");
    writeFile(web / "icon-192.png", kPng);
    writeFile(web / "art/jewel/t0.webp", kWebp);
    writeFile(fs::path(web).parent_path() / "secret.txt", "outside");
    fs::create_symlink(fs::path(web).parent_path() / "secret.txt", web / "link.txt");
}

TEST_P(ServiceFiles, TheWebBuildIsServedWithItsTypesCacheRulesAndPolicy) {
    writeWebBuild(dir / "web");
    start({"--web", (dir / "web").string()});
    const char *const kFresh = "no-cache";
    // 31536000 seconds is 365 days. A file may be kept that long without asking again only if its
    // name changes with its content, which is why just the paths under /assets/ expect it below.
    const char *const kYear = "public, max-age=31536000, immutable";
    const struct {
        const char *path, *type, *cache;
    } files[] = {
        {"/", "text/html", kFresh},
        {"/index.html", "text/html", kFresh},
        {"/sw.js", "text/javascript", kFresh},
        {"/manifest.webmanifest", "application/manifest+json", kFresh},
        {"/assets/index-0123abcd89.js", "text/javascript", kYear},
        {"/assets/index-0123abcd89.wasm", "application/wasm", kYear},
        {"/assets/style-3b831779f9.css", "text/css", kYear},
        {"/assets/fredoka-b62f2898.woff2", "font/woff2", kYear},
        {"/assets/fredoka-ca6f7ba0.woff", "font/woff", kYear},
        {"/favicon.svg", "image/svg+xml", kFresh},
        {"/icon-192.png", "image/png", kFresh},
        {"/art/jewel/t0.webp", "image/webp", kFresh},
    };
    // The type is compared whole, so an added charset parameter would fail here, while the policy
    // is only searched for its connect-src part and may otherwise change freely.
    for (const auto &file : files) {
        SCOPED_TRACE(file.path);
        auto res = get(file.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), file.type);
        EXPECT_EQ(res->get_header_value("Cache-Control"), file.cache);
        EXPECT_NE(res->get_header_value("Content-Security-Policy").find("connect-src 'self'"), std::string::npos);
        EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    }
    auto head = service->client().Head("/index.html");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
}

// Reads through stream buffer iterators, which skip no whitespace, so the result matches the file
// byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets a file's time to `when`, in whole seconds as HTTP dates carry them.
void setFileTime(const fs::path &file, std::time_t when) {
    fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

// A script and a wasm with both compressed forms beside them, as web/package.sh leaves them, and
// a picture with none, all made an hour ago.
void writeCompressedBuild(const fs::path &web) {
    std::string script, wasm = kWasm;
    for (int i = 0; i < 400; ++i) {
        script += "export const tile" + std::to_string(i) + " = " + std::to_string(i * 7) + ";\n";
        wasm += std::string(1, char(i % 7)) + "\x41\x00\x0b";
    }
    writeFile(web / "index.html", "<!doctype html><title>glintara</title>");
    writeFile(web / "assets/index-0123abcd89.js", script);
    writeFile(web / "assets/index-0123abcd89.wasm", wasm);
    writeFile(web / "icon-192.png", kPng);
    for (const char *file : {"assets/index-0123abcd89.js", "assets/index-0123abcd89.wasm"}) {
        const std::string path = (web / file).string();
        EXPECT_EQ(glintara::runProcess({"brotli", "-f", "-q", "11", "-o", path + ".br", path}, {}, 60).status, 0);
        EXPECT_EQ(glintara::runProcess({"gzip", "-9", "-n", "-k", "-f", path}, {}, 60).status, 0);
    }
    for (const auto &entry : fs::recursive_directory_iterator(web))
        if (entry.is_regular_file()) setFileTime(entry.path(), std::time(nullptr) - 3600);
}

// Asks for each file twice per case: once with decoding off, to compare the body with the stored
// form, and once with a default client, to show that the coded body unpacks to the original.
TEST_P(ServiceFiles, EachFileGoesInTheBestCodingTheClientTakesAndDecodesToTheFile) {
    writeCompressedBuild(dir / "web");
    start({"--web", (dir / "web").string()});
    // With equal weights br wins over gzip, whatever the order in the header; a higher q overrides
    // that, and q=0 rules a coding out. "*" accepts anything and so gets br. A client that takes
    // neither coding, as with zstd, still gets the plain file with status 200, not an error.
    const struct {
        const char *acceptEncoding, *coding;
    } cases[] = {
        {nullptr, ""}, // no Accept-Encoding at all
        {"br", "br"},
        {"gzip", "gzip"},
        {"gzip, deflate, br", "br"},
        {"br;q=0, gzip", "gzip"},
        {"br;q=0.5, gzip;q=0.9", "gzip"},
        {"gzip;q=0, br;q=0", ""},
        {"*", "br"},
        {"zstd", ""},
        {"identity", ""},
    };
    for (const char *path : {"/assets/index-0123abcd89.js", "/assets/index-0123abcd89.wasm"}) {
        // The leading slash has to go: joining a path with an absolute one drops the left side, so
        // the result would be /assets/... at the root of the disk.
        const fs::path file = dir / "web" / std::string(path).substr(1);
        const std::string identity = readBytes(file);
        std::set<std::string> tags;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(path) + " " + (c.acceptEncoding ? c.acceptEncoding : "(none)"));
            httplib::Headers headers;
            if (c.acceptEncoding) headers.emplace("Accept-Encoding", c.acceptEncoding);
            httplib::Client client = service->client();
            // Otherwise httplib would unpack the body itself, and it could not be compared with
            // the stored .br or .gz file.
            client.set_decompress(false);
            auto raw = client.Get(path, headers);
            ASSERT_TRUE(raw);
            EXPECT_EQ(raw->status, 200);
            // A missing header reads as an empty string, so the cases with coding "" check that no
            // Content-Encoding is sent.
            EXPECT_EQ(raw->get_header_value("Content-Encoding"), c.coding);
            // Expected on the uncoded answers too, since the choice depended on the request
            // header; without it a shared cache could hand a br body to a client that cannot read
            // it.
            EXPECT_EQ(raw->get_header_value("Vary"), "Accept-Encoding");
            // The type is that of the unpacked file, worked out from its own name and bytes, not
            // that of a compressed archive.
            EXPECT_EQ(raw->get_header_value("Content-Type"), glintara::contentType(file.string(), identity));
            EXPECT_EQ(raw->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
            // The std::string on the right makes this a comparison of text; two plain char
            // pointers would be compared by address.
            const std::string suffix = c.coding == std::string("br")     ? ".br"
                                       : c.coding == std::string("gzip") ? ".gz"
                                                                         : "";
            EXPECT_EQ(raw->body, readBytes(file.string() + suffix)); // the stored form as it is
            tags.insert(raw->get_header_value("ETag"));

            auto decoded = service->client().Get(path, headers); // httplib decodes with brotli and zlib
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->body, identity);
        }
        // Of the ten cases three end in br, three in gzip and four in the plain file. Fewer tags
        // would mean two codings share one, more that a tag changes between requests for the same
        // form.
        EXPECT_EQ(tags.size(), 3u); // one tag per coding
    }
    // A file stored in no other coding is sent as it is, with nothing to vary on.
    auto png = get("/icon-192.png", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_TRUE(png);
    EXPECT_EQ(png->body, kPng);
    EXPECT_FALSE(png->has_header("Content-Encoding"));
    EXPECT_FALSE(png->has_header("Vary"));
    EXPECT_TRUE(png->has_header("ETag"));
    EXPECT_TRUE(png->has_header("Last-Modified"));
}

// Fetches the br form once, then repeats the request with that copy's tag or time under varying
// conditions. The tag and time come from the running service, so the cases hold no fixed values
// for them.
TEST_P(ServiceFiles, AClientWithACurrentCopyGetsNotModifiedWithoutABody) {
    writeCompressedBuild(dir / "web");
    writeFile(dir / "web/notes.gz", "a compressed file of its own, nothing beside it");
    start({"--web", (dir / "web").string()});
    const std::string path = "/assets/index-0123abcd89.wasm";
    auto first = get(path, {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag"), modified = first->get_header_value("Last-Modified");
    ASSERT_EQ(tag.front(), '"'); // strong
    // If-None-Match takes a list and compares weakly, so W/ before the tag still matches. The br
    // tag does not match when gzip is asked for, as that is another form. When both conditions are
    // sent the tag alone decides, and a date that cannot be parsed is ignored.
    const struct {
        const char *name;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"its tag", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}}, 304},
        {"its tag among others", {{"Accept-Encoding", "br"}, {"If-None-Match", "\"old\", W/" + tag}}, 304},
        {"its tag, another coding", {{"Accept-Encoding", "gzip"}, {"If-None-Match", tag}}, 200},
        {"another tag", {{"Accept-Encoding", "br"}, {"If-None-Match", "\"old\""}}, 200},
        {"its time", {{"Accept-Encoding", "br"}, {"If-Modified-Since", modified}}, 304},
        {"an older time", {{"Accept-Encoding", "br"}, {"If-Modified-Since", "Thu, 01 Jan 1970 00:00:00 GMT"}}, 200},
        {"an unreadable time", {{"Accept-Encoding", "br"}, {"If-Modified-Since", "yesterday"}}, 200},
        {"another tag wins over its time",
         {{"Accept-Encoding", "br"}, {"If-None-Match", "\"old\""}, {"If-Modified-Since", modified}},
         200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto res = get(path, c.headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // Checks both directions: a 304 must have no body, and a 200 must have one.
        EXPECT_EQ(res->body.empty(), c.status == 304);
        // A 304 also has to carry these headers, because a cache uses them to refresh the copy it
        // keeps.
        EXPECT_TRUE(res->has_header("ETag"));
        EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding");
        EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    }

    // HEAD gives the same headers and no body.
    auto head = service->client().Head(path, {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    for (const char *name : {"ETag", "Last-Modified", "Content-Encoding", "Vary", "Content-Type", "Cache-Control"})
        EXPECT_EQ(head->get_header_value(name), first->get_header_value(name)) << name;
    // The length announced is that of the stored .br file, the form a GET with the same headers
    // would send, not that of the unpacked wasm.
    EXPECT_EQ(head->get_header_value("Content-Length"),
              std::to_string(fs::file_size(dir / "web" / (path.substr(1) + ".br"))));

    // The stored forms are no pages of their own; a compressed file with nothing beside it is.
    EXPECT_EQ(rawStatus(service->port(), "GET " + path + ".br HTTP/1.1\r\nHost: x\r\n\r\n"), 404);
    EXPECT_EQ(rawStatus(service->port(), "GET " + path + ".gz HTTP/1.1\r\nHost: x\r\n\r\n"), 404);
    // There is no file named notes in the folder, so notes.gz is not the stored form of anything
    // and is served under its own name.
    EXPECT_EQ(rawStatus(service->port(), "GET /notes.gz HTTP/1.1\r\nHost: x\r\n\r\n"), 200);
}

// Two versions of a file written within one second carry the same date: the file goes without
// one until its second is over, and a date sent for it meanwhile is not taken for the copy's.
TEST_P(ServiceFiles, AFileChangedWithinTheCurrentSecondIsSentWithoutADateAndWhole) {
    writeCompressedBuild(dir / "web");
    start({"--web", (dir / "web").string()});
    const fs::path file = dir / "web/index.html";
    const std::time_t changed = std::time(nullptr) + 60; // a second that cannot end during the test
    writeFile(file, "<!doctype html><title>the next one</title>");
    setFileTime(file, changed);
    for (const std::string &since : {std::string(), httpDate(changed), httpDate(changed + 3600)}) {
        SCOPED_TRACE(since);
        httplib::Headers headers;
        if (!since.empty()) headers.emplace("If-Modified-Since", since);
        auto res = get("/index.html", headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, "<!doctype html><title>the next one</title>");
        EXPECT_FALSE(res->has_header("Last-Modified"));
        EXPECT_TRUE(res->has_header("ETag"));
    }
}

// Sends handwritten request text through rawStatus, so that the dots, escapes and backslashes
// reach the service unaltered by a client library.
TEST_P(ServiceFiles, NothingOutsideTheFolderNoListingsAndOnlyReads) {
    writeWebBuild(dir / "web");
    start({"--web", (dir / "web").string()});
    // secret.txt really exists one level above, and link.txt sits inside the folder but leads out
    // of it, so a 404 there means a refusal and not a missing file. Folders give 404 with or
    // without the closing slash. Methods that would write get 405 even on an existing page. The
    // last case shows that this form of request does succeed on a proper path.
    const struct {
        const char *request;
        int status;
    } cases[] = {
        {"GET /missing.js HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /%2e%2e/secret.txt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /assets/..%2f..%2fsecret.txt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET //etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /index.html%00.png HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /assets/..\\..\\secret.txt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /link.txt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /assets/ HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"GET /assets HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405},
        {"DELETE /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n", 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(rawStatus(service->port(), c.request), c.status);
    }
}

TEST_P(ServiceFiles, UpdateFilesComeFromTheReleaseFolderUncached) {
    writeFile(dir / "releases/glintara/windows.json", R"({"version":"0.3.4"})");
    writeFile(dir / "releases/glintara/glintara-0.3.4-setup.exe", "MZ");
    // Gives the /updates/../web/index.html request below a real file to hit: web lies beside
    // releases, so only the path check makes it a 404.
    writeFile(dir / "web/index.html", "<!doctype html>");
    start({"--releases", (dir / "releases").string(), "--web", (dir / "web").string()});
    auto res = get("/updates/glintara/windows.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"version":"0.3.4"})");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
    res = get("/updates/glintara/glintara-0.3.4-setup.exe");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "MZ");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_EQ(rawStatus(service->port(), "GET /updates/glintara/android.json HTTP/1.1\r\nHost: x\r\n\r\n"), 404);
    EXPECT_EQ(rawStatus(service->port(), "GET /updates/../web/index.html HTTP/1.1\r\nHost: x\r\n\r\n"), 404);
}

TEST_P(ServiceFiles, TheSeasonFileIsTheOperatorsOrTheBuiltInOneNeverCached) {
    start();
    auto res = get("/seasons.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
    // Compared as parsed JSON, since the layout of the built-in text does not matter here.
    EXPECT_EQ(nimbra::parseJsonText(res->body), nimbra::seasonFileJson(nimbra::builtinSeasonFile()));

    // Starting from the built-in seasons keeps the file acceptable to the service, and the changed
    // date makes it differ from the built-in one, so the answer shows which was served.
    json own = nimbra::seasonFileJson(nimbra::builtinSeasonFile());
    own["updated"] = "2099-01-01";
    writeFile(dir / "seasons.json", own.dump(2));
    start({"--seasons", (dir / "seasons.json").string()});
    res = get("/seasons.json");
    ASSERT_TRUE(res);
    // Compared as text this time: the operator's file must come back with its own indentation, not
    // rewritten.
    EXPECT_EQ(res->body, own.dump(2));
}

// A certificate made for this test only; the client trusts exactly it.
TEST_P(ServiceFiles, WithACertificateItServesHttps) {
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // -nodes leaves the key without a passphrase, which nobody could type here. The subjectAltName
    // holds the IP address because the client connects by address and checks it against the
    // certificate.
    glintara::ProcessResult made = glintara::runProcess(
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert},
        {}, 60);
    ASSERT_EQ(made.status, 0) << made.err;
    start({"--cert", cert, "--key", key});
    httplib::SSLClient client("127.0.0.1", service->port());
    // The certificate is self-signed, so it serves as its own authority, and verification can stay
    // on without touching the system's trusted list.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto res = client.Get("/seasons.json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(rawStatus(service->port(), "GET /seasons.json HTTP/1.1\r\nHost: x\r\n\r\n"), 0); // no plain HTTP
}

// Refusals: one line on stderr, exit 2, and nothing listening.
TEST_P(ServiceFiles, BadStartsAreRefusedWithOneLine) {
    // Well-formed JSON of the wrong shape, so the refusal has to come from checking the content,
    // not from the parser.
    writeFile(dir / "bad-seasons.json", R"({"v":1,"seasons":"none"})");
    const std::string db = (dir / "refused.db").string();
    // The first case lacks --db; the others give one and go wrong elsewhere: a port above 65535,
    // an unknown option, an unusable season file or web folder, a certificate without its key, or
    // a store that cannot be opened.
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "8080"},
        {"--db", db, "--port", "99999"},
        {"--db", db, "--frobnicate"},
        {"--db", db, "--seasons", (dir / "bad-seasons.json").string()},
        {"--db", db, "--seasons", (dir / "missing.json").string()},
        {"--db", db, "--web", (dir / "no-such-folder").string()},
        {"--db", db, "--cert", (dir / "cert.pem").string()},
        {"--db", "postgresql://127.0.0.1:1/none"},
        {"--db", (dir / "no-such-folder/x.db").string()},
    };
    for (const auto &args : cases) {
        std::vector<std::string> argv = {serviceProgram()};
        argv.insert(argv.end(), args.begin(), args.end());
        SCOPED_TRACE(args.back());
        // The limit ends a program that starts in spite of its arguments, which would otherwise
        // run on and hang the test.
        glintara::ProcessResult result = glintara::runProcess(argv, {}, 20);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.starts_with("glintara-service: ")) << result.err;
    }
    // Six of the cases name this database along with a bad argument, so its absence shows that the
    // arguments are checked before the store is created.
    EXPECT_FALSE(fs::exists(dir / "refused.db"));
    // Help is no refusal: it exits 0 and writes to standard output, not standard error.
    glintara::ProcessResult help = glintara::runProcess({serviceProgram(), "--help"}, {}, 20);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--db"), std::string::npos);
}

// ServiceFiles is an alias of ServiceTest, which gives these tests a suite name of their own, so
// they can be run with this one backend. Without an instantiation none of the TEST_P bodies above
// would run.
INSTANTIATE_TEST_SUITE_P(Sqlite, ServiceFiles, ::testing::Values(sqliteBackend()), backendName);

} // namespace
} // namespace glintara::service
