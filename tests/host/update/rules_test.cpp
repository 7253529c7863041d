// The updater's pure rules: version order, endpoint variables, the release
// manifest and its target keys, installer kinds and command lines.
#include <gtest/gtest.h>

#include "src/update/build_facts.h"
#include "src/update/endpoint.h"
#include "src/update/installer.h"
#include "src/update/manifest.h"
#include "src/update/version.h"

namespace glintara::update {
namespace {

// Says whether release a is strictly above release b, so equal versions give false. EXPECT_TRUE
// records a failure without leaving the function, so a text that does not parse fails the test
// even in a row that expects false.
bool newer(const char *a, const char *b) {
    auto va = parseVersion(a), vb = parseVersion(b);
    EXPECT_TRUE(va && vb) << a << " / " << b;
    // The check on va and vb comes first because dereferencing an empty optional is undefined.
    return va && vb && compareVersions(*va, *vb) == std::strong_ordering::greater;
}

// Each row asks whether the offered version counts as an update over the current one. Build
// metadata takes part in the order here, unlike in plain semantic versioning: 0.3.3+build7 is
// above 0.3.3, and +build8 above +build7. Leading lower-case v's are dropped, even two of them.
// Number parts compare as numbers, so 0.10.0 is above 0.9.9, and they reach up to
// 18446744073709551615, the largest unsigned 64-bit value.
TEST(UpdateVersion, OrdersReleasesPreReleasesAndBuildMetadata) {
    struct Case {
        const char *offered, *current;
        bool newer;
    } cases[] = {
        {"0.3.3", "0.3.3", false},
        {"0.3.2", "0.3.3", false},
        {"v0.3.4", "0.3.3", true},
        {"vv0.3.4", "0.3.3", true},
        {"0.3.4-beta.1", "0.3.3", true},
        {"0.3.3-beta.1", "0.3.3", false},
        {"0.3.3+build7", "0.3.3", true},
        {"0.3.3", "0.3.3+build7", false},
        {"0.3.3+build8", "0.3.3+build7", true},
        {"0.10.0", "0.9.9", true},
        {"1.0.0", "0.99.99", true},
        // Pre-release identifiers one by one: numbers as numbers, below text, shorter below longer.
        {"1.0.0-alpha.1", "1.0.0-alpha", true},
        {"1.0.0-alpha.beta", "1.0.0-alpha.1", true},
        {"1.0.0-beta", "1.0.0-alpha.beta", true},
        {"1.0.0-beta.11", "1.0.0-beta.2", true},
        {"1.0.0-rc.1", "1.0.0-beta.11", true},
        {"1.0.0", "1.0.0-rc.1", true},
        {"18446744073709551615.0.0", "18446744073709551614.0.0", true},
    };
    for (const Case &c : cases) EXPECT_EQ(newer(c.offered, c.current), c.newer) << c.offered << " over " << c.current;
}

// Parsing is strict: exactly three numbers without leading zeros, no empty identifier after a
// hyphen, dot or plus, no underscore, and no blanks trimmed at either end. 18446744073709551616 is
// one more than 64 bits hold and must be refused, not wrapped round to 0. A capital V is refused
// although a small v is dropped.
TEST(UpdateVersion, RefusesWhatIsNotASemanticVersion) {
    for (const char *text : {"", "v", "0.3", "0.3.3.1", "00.3.3", "0.03.3", "0.3.x", "0.3.3-", "0.3.3-01", "0.3.3-a..b",
                             "0.3.3+", "0.3.3+a_b", " 0.3.3", "0.3.3 ", "18446744073709551616.0.0", "V0.3.3"})
        EXPECT_FALSE(parseVersion(text)) << text;
}

TEST(UpdateEndpoint, FillsTheVariablesPlainAndPercentEncoded) {
    // The values are set by position: version, system, architecture, installer kind. They fill
    // current_version, target, arch and bundle_type in the addresses below.
    BuildFacts facts{"0.3.3", "linux", "x86_64", "bin"};
    EXPECT_EQ(fillEndpoint("https://u.example/{{target}}/{{arch}}/{{current_version}}?k={{bundle_type}}", facts),
              "https://u.example/linux/x86_64/0.3.3?k=bin");
    // Braces may arrive percent-encoded, with hex digits in either case: %7B and %7b both open a
    // variable.
    EXPECT_EQ(fillEndpoint("https://u.example/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d.json", facts),
              "https://u.example/linux-x86_64.json");
    EXPECT_EQ(fillEndpoint("https://u.example/updates/glintara/linux.json", facts),
              "https://u.example/updates/glintara/linux.json");
    // An unknown variable and one that is never closed stay in the address as they were, with no
    // error.
    EXPECT_EQ(fillEndpoint("https://u.example/{{tar}}{{target", facts), "https://u.example/{{tar}}{{target");
}

TEST(UpdateEndpoint, OnlyHttpsWithAHost) {
    for (const char *url : {"https://u.example/x.json", "HTTPS://u.example", "https://127.0.0.1:8443/x"})
        EXPECT_TRUE(isHttpsUrl(url)) << url;
    for (const char *url :
         {"http://u.example/x.json", "https://", "https:///x", "ftp://u.example", "file:///x", "", "https:u.example"})
        EXPECT_FALSE(isHttpsUrl(url)) << url;
}

// The key with the installer kind comes before the plain platform key, because pickDownload takes
// the first key it finds. An unknown kind adds no key of its own, which leaves just the plain one.
TEST(UpdateTargets, KindThenPlainPlatform) {
    EXPECT_EQ(targetKeys({"0.3.3", "linux", "x86_64", "bin"}),
              (std::vector<std::string>{"linux-x86_64-bin", "linux-x86_64"}));
    EXPECT_EQ(targetKeys({"0.3.3", "windows", "x86_64", "nsis"}),
              (std::vector<std::string>{"windows-x86_64-nsis", "windows-x86_64"}));
    EXPECT_EQ(targetKeys({"0.3.3", "windows", "x86_64", "unknown"}), (std::vector<std::string>{"windows-x86_64"}));
}

// The kind is the text after the equals sign, accepted when it is a known one. A kind nobody knows
// and a text without the expected prefix both give "unknown", the value for which targetKeys drops
// its first key.
TEST(UpdateTargets, TheMarkerThePackagingRewrites) {
    EXPECT_EQ(kindFromMarker("glintara-installer-kind=bin\0\0"), "bin");
    EXPECT_EQ(kindFromMarker("glintara-installer-kind=deb\0\0"), "deb");
    EXPECT_EQ(kindFromMarker("glintara-installer-kind=zzz"), "unknown");
    EXPECT_EQ(kindFromMarker("something else"), "unknown");
    EXPECT_EQ(buildFacts().kind, "bin"); // this test program's own marker, as the plain build's
}

// An empty error text marks a body that must be accepted. The version may come under `name`
// instead, and extra fields are ignored. A date is refused for its form, its range or its missing
// offset, each with its own text: 2026-02-30 has the right form but names no real day. The address
// "u" passes, so reading the manifest does not check for https.
TEST(UpdateManifest, ReadsTheFieldsAndRefusesBadOnesWithTheirTexts) {
    struct Case {
        const char *body, *error;
    } cases[] = {
        {R"({"version":"0.3.4","url":"https://u/x","signature":"s"})", ""},
        {R"({"name":"v0.3.4","url":"https://u/x","signature":"s","extra":[1]})", ""},
        {R"({"version":"0.3.4","pub_date":"2026-12-15T10:00:00Z","url":"u","signature":"s"})", ""},
        {R"({"version":"0.3.4","pub_date":"2026-12-15T10:00:00.25+01:00","url":"u","signature":"s"})", ""},
        {R"({"version":"0.3.4","platforms":{"linux-x86_64":{"url":"u","signature":"s"}}})", ""},
        {R"({"version":"0.3.4","url":"https://u/x"})", "the `signature` field was not set on the updater response"},
        {R"({"version":"0.3.4","signature":"s"})", "the `url` field was not set on the updater response"},
        {R"({"version":"0.3.4","platforms":{"linux-x86_64":{"signature":"s"}}})",
         "the `url` field was not set on the updater response"},
        {R"({"version":"0.3.4","pub_date":"yesterday","url":"u","signature":"s"})",
         "invalid value for `pub_date`: input is not a date in the form YYYY-MM-DD"},
        {R"({"version":"0.3.4","pub_date":"2026-02-30T10:00:00Z","url":"u","signature":"s"})",
         "invalid value for `pub_date`: the date is out of range"},
        {R"({"version":"0.3.4","pub_date":"2026-12-15T10:00:00","url":"u","signature":"s"})",
         "invalid value for `pub_date`: input lacks a time zone offset (Z or +HH:MM)"},
        {R"({"url":"u","signature":"s"})", "missing field `version`"},
        {R"({"version":"latest","url":"u","signature":"s"})",
         "invalid value for `version`: latest is not a semantic version"},
        {R"([1,2])", "the update endpoint's answer is not a JSON object"},
        {R"({"version":)", "the update endpoint's answer is not JSON"},
    };
    for (const Case &c : cases) {
        ManifestRead read = readManifest(c.body);
        EXPECT_EQ(read.error, c.error) << c.body;
        // Error and manifest exclude each other: a refused body leaves no manifest, and an
        // accepted one has an empty error.
        EXPECT_EQ(read.manifest.has_value(), std::string(c.error).empty()) << c.body;
    }
    // Version and date are kept as the text that was sent, so the leading v survives reading.
    ManifestRead full = readManifest(R"({"name":"v0.3.4","notes":"n","pub_date":"2026-12-15T10:00:00Z",)"
                                     R"("url":"https://u/x","signature":"s"})");
    ASSERT_TRUE(full.manifest);
    EXPECT_EQ(full.manifest->version, "v0.3.4");
    EXPECT_EQ(full.manifest->notes, "n");
    EXPECT_EQ(full.manifest->pubDate, "2026-12-15T10:00:00Z");
}

TEST(UpdateManifest, PicksTheFirstTargetKeyPresent) {
    std::vector<std::string> keys = {"windows-x86_64-nsis", "windows-x86_64"};
    // Wraps a `platforms` object in a minimal manifest and returns either the chosen address or
    // the error text, so one comparison covers both outcomes.
    auto pick = [&keys](const char *platforms, std::optional<std::string> target = std::nullopt) {
        ManifestRead read = readManifest(std::string(R"({"version":"0.3.4","platforms":)") + platforms + "}");
        EXPECT_TRUE(read.manifest) << read.error;
        DownloadPick p = pickDownload(*read.manifest, keys, target);
        return p.download ? p.download->url : p.error;
    };
    // The order of the keys decides, not the order in the JSON: the plain entry is written first,
    // yet the nsis one wins.
    EXPECT_EQ(pick(R"({"windows-x86_64":{"url":"plain","signature":"s"},)"
                   R"("windows-x86_64-nsis":{"url":"nsis","signature":"s"}})"),
              "nsis");
    EXPECT_EQ(pick(R"({"windows-x86_64":{"url":"plain","signature":"s"}})"), "plain");
    EXPECT_EQ(pick(R"({"windows-x86_64-msi":{"url":"msi","signature":"s"}})"),
              "None of the fallback platforms `windows-x86_64-nsis, windows-x86_64` were found in the response "
              "`platforms` object");
    // A target given by the caller replaces the key list: windows-x86_64-msi is not among the keys
    // and is still found. In the next check the listed windows-x86_64 is present but does not
    // stand in for the missing target.
    EXPECT_EQ(pick(R"({"windows-x86_64-msi":{"url":"msi","signature":"s"}})", "windows-x86_64-msi"), "msi");
    EXPECT_EQ(pick(R"({"windows-x86_64":{"url":"plain","signature":"s"}})", "darwin-aarch64"),
              "the platform `darwin-aarch64` was not found in the response `platforms` object");

    // Without a `platforms` object the address at the top level serves whatever the keys are.
    ManifestRead flat = readManifest(R"({"version":"0.3.4","url":"flat","signature":"s"})");
    ASSERT_TRUE(flat.manifest);
    EXPECT_EQ(pickDownload(*flat.manifest, keys, std::nullopt).download->url, "flat");
}

// Two bytes, MZ, are enough for an NSIS installer, while an MSI needs its full eight-byte
// signature, so its first four alone are invalid. A PK00 prefix counts as a zip only when a local
// file header (PK 3 4) follows. Inputs shorter than a signature must come out as invalid, the
// empty one included.
TEST(UpdateInstaller, TellsTheKindByTheFirstBytes) {
    using K = InstallerKind;
    struct Case {
        // The ELF literal below is split in two because E is a hex digit and would otherwise be
        // read as part of the \x7f escape.
        std::string bytes;
        K kind;
    } cases[] = {
        {std::string("PK\x03\x04rest", 8), K::Zip},
        {std::string("PK\x05\x06", 4), K::Zip},
        {std::string("PK\x07\x08", 4), K::Zip},
        {std::string("PK00PK\x03\x04", 8), K::Zip},
        {std::string("PK00PK\x05\x06", 8), K::Invalid},
        {"MZ", K::Nsis},
        {"MZ\x90", K::Nsis},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 package", K::Msi},
        {"\xD0\xCF\x11\xE0", K::Invalid},
        {"M", K::Invalid},
        {"", K::Invalid},
        {"\x7f"
         "ELF",
         K::Invalid},
    };
    for (const Case &c : cases) EXPECT_EQ(installerKindOf(c.bytes), c.kind) << c.bytes;
}

// An installer's parameter text for a mode, the program's own arguments and the relaunch choice.
struct CommandCase {
    InstallMode mode;
    std::vector<std::string> args;
    bool relaunch;
    const char *parameters;
};

// The mode's switch comes first (/P, /S, or none for the basic interface), and the program's
// arguments come last, after /ARGS. Without a relaunch both /R and /ARGS disappear; the basic
// interface has no /R even with one.
TEST(UpdateInstaller, NsisCommandLines) {
    using M = InstallMode;
    CommandCase cases[] = {
        {M::Passive, {}, true, "/P /UPDATE /R /ARGS"},
        {M::Quiet, {}, true, "/S /UPDATE /R /ARGS"},
        {M::BasicUi, {}, true, "/UPDATE /ARGS"},
        {M::Passive, {}, false, "/P /UPDATE"},
        {M::Passive, {"--look", "reef"}, true, "/P /UPDATE /R /ARGS --look reef"},
        {M::Passive, {"two words", "", "a/b"}, true, R"(/P /UPDATE /R /ARGS "two words" "" "a/b")"},
        {M::Passive,
         {R"(say "hi")", R"(C:\dir\)", R"(C:\my dir\)"},
         true,
         R"(/P /UPDATE /R /ARGS "say \"hi\"" C:\dir\ "C:\my dir\\")"},
        {M::Passive, {R"(a\"b)", "tab\there"}, true, "/P /UPDATE /R /ARGS a\\\\\\\"b \"tab\there\""},
    };
    for (const CommandCase &c : cases) {
        ShellCommand command = nsisCommand(c.mode, R"(C:\Temp\glintara-updater-abc123\i.exe)", c.args, c.relaunch);
        EXPECT_EQ(command.program, R"(C:\Temp\glintara-updater-abc123\i.exe)");
        EXPECT_EQ(command.parameters, c.parameters);
    }
}

// The relaunch choice adds both properties at the end, and without it neither appears.
// LAUNCHAPPARGS is itself a quoted value, so each quote inside it is doubled. The empty argument
// "" becomes four quotes, and the closing one makes five.
TEST(UpdateInstaller, MsiexecCommandLines) {
    using M = InstallMode;
    // Inner quotes are doubled twice, once for the argument and once for the property, so each
    // quote around hi turns into four. In --name=a b the quotes go round the value after the
    // equals sign, not round the whole argument.
    CommandCase cases[] = {
        {M::Passive, {}, true, R"(/i C:\T\g.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="")"},
        {M::Quiet, {}, false, R"(/i C:\T\g.msi /quiet /promptrestart)"},
        {M::BasicUi, {}, false, R"(/i C:\T\g.msi /qb+ /promptrestart)"},
        {M::Passive,
         {"plain", ""},
         true,
         R"(/i C:\T\g.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS="plain """"")"},
        {M::Passive,
         {"two words", R"(say "hi")", "--name=a b"},
         true,
         R"(/i C:\T\g.msi /passive /promptrestart AUTOLAUNCHAPP=True )"
         R"(LAUNCHAPPARGS="""two words"" ""say """"hi"""""" --name=""a b""")"},
    };
    for (const CommandCase &c : cases) {
        // The last argument is the Windows folder, from which the full path of msiexec under
        // System32 is built.
        ShellCommand command = msiCommand(c.mode, R"(C:\T\g.msi)", c.args, c.relaunch, R"(C:\Windows)");
        EXPECT_EQ(command.program, R"(C:\Windows\System32\msiexec.exe)");
        EXPECT_EQ(command.parameters, c.parameters);
    }
    EXPECT_EQ(msiCommand(M::Passive, R"(C:\T\g.msi)", {}, false, "").program, "msiexec.exe");
}

} // namespace
} // namespace glintara::update
