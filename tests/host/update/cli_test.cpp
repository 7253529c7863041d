// glintara-update through its process: the real check over HTTPS, the real
// verification, the installer command lines, and its refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/host/update/update_fixture.h"
#include "tests/support/process_fixture.h"

namespace glintara {
namespace {

using nlohmann::json;

// What one run of the tool leaves behind: its exit status, its standard output parsed as JSON, and
// its standard error as plain text.
struct Tool {
    int status;
    json out;
    std::string err;
};

// Puts the tool's path in front of the arguments and runs it with no extra environment. Output
// that is not JSON, including none at all, becomes a discarded value instead of an exception, and
// the bad-argument test relies on this.
Tool tool(std::vector<std::string> args) {
    args.insert(args.begin(), GLINTARA_UPDATE_TOOL);
    ProcessResult r = runProcess(args, {}, 60);
    return {r.status, json::parse(r.out, nullptr, false), r.err};
}

TEST(UpdateTool, ChecksAReleaseOverHttps) {
    TestCa ca;
    SigningKey key;
    HttpsServer server(ca);
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one.
    std::string program = "\x7f"
                          "ELF 0.3.4";
    std::string signature = key.sign(program, "version:0.3.4");
    json manifest;
    // The handler captures the manifest by reference and serializes it per request. That allows
    // the route to be registered before start() while the manifest is filled in afterwards, once
    // server.url() can name the port.
    server.routes().Get("/linux.json", [&](const httplib::Request &, httplib::Response &res) {
        res.set_content(manifest.dump(), "application/json");
    });
    server.start();
    // Both platforms share one signature, as a check only reports the entry. No route serves
    // /nsis.exe or /glintara, so a check that tried to download would get no file.
    manifest = {{"version", "0.3.4"},
                {"platforms",
                 {{"windows-x86_64-nsis", {{"url", server.url("/nsis.exe")}, {"signature", signature}}},
                  {"linux-x86_64", {{"url", server.url("/glintara")}, {"signature", signature}}}}}};
    std::vector<std::string> base = {"check", "--endpoint", server.url("/linux.json"), "--pubkey", key.publicKeyText(),
                                     "--ca",  ca.caFile()};
    auto with = [&base](std::vector<std::string> more) {
        std::vector<std::string> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };

    // Without --os and --kind the tool picks the linux-x86_64 entry.
    Tool linux = tool(with({"--current", "0.3.3"}));
    EXPECT_EQ(linux.status, 0) << linux.err;
    EXPECT_EQ(linux.out["version"], "0.3.4");
    EXPECT_EQ(linux.out["currentVersion"], "0.3.3");
    EXPECT_EQ(linux.out["url"], server.url("/glintara"));
    EXPECT_EQ(linux.out["rawJson"], manifest);

    EXPECT_EQ(tool(with({"--current", "0.3.3", "--os", "windows", "--kind", "nsis"})).out["url"],
              server.url("/nsis.exe"));
    // Being up to date is a success that prints the JSON value null, which is different from
    // printing nothing.
    Tool current = tool(with({"--current", "0.3.4"}));
    EXPECT_EQ(current.status, 0);
    EXPECT_EQ(current.out, json(nullptr));
    // The lookup tries windows-x86_64-msi and then windows-x86_64. The manifest only has the nsis
    // entry for Windows, so both miss and the message lists them in that order.
    Tool msi = tool(with({"--current", "0.3.3", "--os", "windows", "--kind", "msi"}));
    EXPECT_EQ(msi.status, 1);
    EXPECT_EQ(msi.out, (json{{"error", "None of the fallback platforms `windows-x86_64-msi, windows-x86_64` were "
                                       "found in the response `platforms` object"}}));
    // The protocol is refused before any connection is tried, so the error is about https and not
    // about an unreachable port.
    Tool plain = tool({"check", "--endpoint", "http://127.0.0.1:9/x.json", "--pubkey", "k", "--current", "0.3.3"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.out, (json{{"error", "The configured updater endpoint must use a secure protocol like `https`."}}));
}

TEST(UpdateTool, VerifiesAFile) {
    SigningKey key, other;
    TempDir dir;
    writeFile(dir.path() / "glintara", "\x7f"
                                       "ELF 0.3.4");
    std::string sig = toBase64(key.signFile(dir.path() / "glintara", "version:0.3.4", true));
    std::string file = (dir.path() / "glintara").string();
    // The file and signature stay the same in each case; only the key or the announced version
    // changes. A refused file is status 1 with the reason as JSON on standard output.
    struct Case {
        std::string pubkey, version;
        int status;
        json out;
    } cases[] = {
        {key.publicKeyText(), "0.3.4", 0, {{"ok", true}}},
        {other.publicKeyText(),
         "0.3.4",
         1,
         {{"error", "The signature was created with a different key than the one provided"}}},
        {key.publicKeyText(),
         "0.3.5",
         1,
         {{"error", "The update was signed for version 0.3.4 but the update endpoint announced version 0.3.5. The "
                    "endpoint response may have been tampered with to force installing a different release."}}},
    };
    for (const Case &c : cases) {
        Tool t = tool({"verify", file, "--signature", sig, "--pubkey", c.pubkey, "--version", c.version});
        EXPECT_EQ(t.status, c.status) << t.err;
        EXPECT_EQ(t.out, c.out);
    }
}

TEST(UpdateTool, PrintsInstallerCommandLines) {
    // The mode selects /P or /S for nsis. Arguments after "--" are passed on behind /ARGS, quoted
    // when they contain a space, and --no-restart drops both /R and /ARGS. For msi the program
    // becomes msiexec and the installer file moves into the parameters.
    struct Case {
        std::vector<std::string> args;
        json out;
    } cases[] = {
        {{"command", "nsis", "--mode", "passive", "--file", "C:\\T\\setup.exe"},
         {{"program", "C:\\T\\setup.exe"}, {"parameters", "/P /UPDATE /R /ARGS"}}},
        {{"command", "nsis", "--mode", "quiet", "--file", "C:\\T\\setup.exe", "--", "--look", "two words"},
         {{"program", "C:\\T\\setup.exe"}, {"parameters", "/S /UPDATE /R /ARGS --look \"two words\""}}},
        {{"command", "nsis", "--mode", "passive", "--file", "C:\\T\\setup.exe", "--no-restart"},
         {{"program", "C:\\T\\setup.exe"}, {"parameters", "/P /UPDATE"}}},
        {{"command", "msi", "--mode", "passive", "--file", "C:\\T\\g.msi"},
         {{"program", "C:\\Windows\\System32\\msiexec.exe"},
          {"parameters", "/i C:\\T\\g.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\""}}},
    };
    for (const Case &c : cases) {
        Tool t = tool(c.args);
        EXPECT_EQ(t.status, 0) << t.err;
        EXPECT_EQ(t.out, c.out);
    }
}

TEST(UpdateTool, BadArgumentsOneLineAndStatusTwo) {
    // Usage errors differ from failed checks: status 2, one line on standard error and nothing on
    // standard output. The last case puts a line break inside an option name, which is printed as
    // \x0a so that the message remains a single line.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "glintara-update: missing command\n"},
        {{"publish"}, "glintara-update: unknown command \"publish\"\n"},
        {{"command", "exe", "--mode", "passive", "--file", "x"}, "glintara-update: command takes nsis or msi\n"},
        {{"command", "nsis", "--mode", "silent", "--file", "x"},
         "glintara-update: --mode must be basicUi, quiet or passive\n"},
        {{"command", "nsis", "--mode", "quiet"}, "glintara-update: missing --file\n"},
        {{"check", "--endpoint", "https://u.example/x", "--pubkey", "k", "--current", "latest"},
         "glintara-update: --current must be a version like 0.3.3\n"},
        {{"check", "--endpoint", "https://u.example/x", "--pubkey", "k", "--current", "0.3.3", "--os", "mac"},
         "glintara-update: --os must be windows or linux\n"},
        {{"verify", "/nonexistent/glintara", "--signature", "s", "--pubkey", "k", "--version", "0.3.4"},
         "glintara-update: cannot read \"/nonexistent/glintara\"\n"},
        {{"verify", "a", "--signature"}, "glintara-update: --signature needs a value\n"},
        {{"check", "--endpoint", "a", "--endpoint", "b"}, "glintara-update: --endpoint given twice\n"},
        {{"check", "--bogus\n1", "x"}, "glintara-update: unknown option \"--bogus\\x0a1\"\n"},
    };
    for (const Case &c : cases) {
        Tool t = tool(c.args);
        EXPECT_EQ(t.status, 2) << c.err;
        EXPECT_EQ(t.err, c.err);
        // Empty standard output does not parse, hence the discarded value.
        EXPECT_TRUE(t.out.is_discarded()) << t.out.dump();
    }
}

} // namespace
} // namespace glintara
