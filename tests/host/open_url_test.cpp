/*
 * Tests urlAllowed, which judges an address against the build's own list, and openUrlCommand,
 * which puts that check in front of a launcher. The tables state for each address whether it may
 * pass, by scheme, host, mail fields, characters and length. The command tests pass in a fake
 * launcher and record how the Settle was answered, so they show both the reply and whether a
 * launch took place.
 */
#include "src/open_url.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

// The build's own https addresses: origins, and a page folder (a sibling page).
const std::vector<std::string> kOwn = {"https://nimbra.example", "https://games.nimbra.example",
                                       "https://friends.example/glintara/"};

struct Case {
    std::string url;
    bool allowed;
};

void expectVerdicts(const std::vector<Case> &cases) {
    for (const auto &c : cases) EXPECT_EQ(urlAllowed(c.url, kOwn), c.allowed) << c.url;
}

TEST(OpenUrl, OnlyMailTelephoneAndWebAddresses) {
    // Schemes are matched in lower case from the first character, so HTTPS: and a leading space or
    // tab fail. A space further in is accepted, while control characters such as a line feed or
    // 0x7F are refused anywhere.
    expectVerdicts({
        {"https://nimbra.example/games", true},
        {"mailto:hello@nimbra.example", true},
        {"tel:+4930123456", true},
        {"https://nimbra.example/a b", true}, // the handler gets it as one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"glintara://glintara.localhost/", false},
        {"ftp://nimbra.example", false},
        {" https://nimbra.example", false},
        {"\thttps://nimbra.example", false},
        {"HTTPS://nimbra.example", false},
        {"Mailto:a@b.example", false},
        {"https:nimbra.example", false},
        {"https://nimbra.example/\n--help", false},
        {"https://nimbra.example/\x7f", false},
        {"", false},
    });
}

// Web addresses are the build's own only; a look-alike host never passes.
TEST(OpenUrl, WebAddressesAreTheBuildsOwn) {
    // After an allowed origin the address may end or go on with a slash, a question mark or a
    // hash; a dot, @, colon or backslash there is refused, as it could change the host or port. A
    // folder entry needs its final slash, and dot segments, plain or as %2e%2e, may not climb out
    // of it.
    expectVerdicts({
        {"https://nimbra.example", true},
        {"https://nimbra.example/", true},
        {"https://nimbra.example?from=game", true},
        {"https://nimbra.example#top", true},
        {"https://games.nimbra.example/news", true},
        {"https://friends.example/glintara/", true},
        {"https://friends.example/glintara/page?x=1", true},
        {"http://nimbra.example/", false}, // never in the clear
        {"https://example.com/", false},
        {"https://nimbra.example.evil.example/", false},
        {"https://nimbra.example@evil.example/", false},
        {"https://nimbra.example:8443/", false},
        {"https://nimbra.example\\@evil.example/", false},
        {"https://evil.example/https://nimbra.example", false},
        {"https://friends.example/glintara", false},
        {"https://friends.example/other/", false},
        {"https://friends.example/glintara/../other/", false},
        {"https://friends.example/glintara/%2e%2e/other/", false},
    });
}

// Only a subject and a body: some mail programs attach local files on "attach".
TEST(OpenUrl, MailAddressesCarryOnlySubjectAndBody) {
    // Field names are compared without regard to case, but %61ttach, which decodes to attach, is
    // refused. Each field needs a name and an equals sign, so a bare subject or an empty field
    // between two ampersands fails. The recipient may be missing.
    expectVerdicts({
        {"mailto:hello@nimbra.example?subject=glintara", true},
        {"mailto:hello@nimbra.example?subject=glintara&body=level%2040", true},
        {"mailto:?body=try%20glintara", true},
        {"mailto:hello@nimbra.example?Subject=x&BODY=y", true},
        {"mailto:hello@nimbra.example?attach=/etc/passwd", false},
        {"mailto:hello@nimbra.example?subject=x&attach=/home/me/.ssh/id_rsa", false},
        {"mailto:hello@nimbra.example?subject=x&%61ttach=/etc/passwd", false},
        {"mailto:hello@nimbra.example?subject=x&attachment=/etc/passwd", false},
        {"mailto:hello@nimbra.example?cc=other@evil.example", false},
        {"mailto:hello@nimbra.example?subject", false},
        {"mailto:hello@nimbra.example?subject=x&&body=y", false},
    });
}

// Direction controls make an address read differently from what it opens.
TEST(OpenUrl, DirectionControlsAndOverlongAddressesAreRefused) {
    const std::string own = "https://nimbra.example/";
    // Direction controls are caught as raw UTF-8 and as percent escapes in either case: %E2%80%AE
    // is U+202E. The last two rows sit on the length limit: own is 23 bytes, so kMaxOpenUrl - 23
    // letters just fit and one more does not.
    expectVerdicts({
        {"tel:\u202egnp.exe", false},
        {"tel:%E2%80%AEgnp.exe", false},
        {"tel:%e2%80%ae", false},
        {"tel:\u202a1", false},
        {"tel:\u202d1", false},
        {own + "\u2066x", false},
        {own + "\u2069x", false},
        {own + "\u200ex", false},
        {own + "\u200fx", false},
        {"mailto:a@b.example?subject=\u2067x", false},
        {own + "\u2028x", true},   // not a direction control
        {own + "caf\u00e9", true}, // other text is the browser's to show
        {own + std::string(kMaxOpenUrl - own.size(), 'a'), true},
        {own + std::string(kMaxOpenUrl - own.size() + 1, 'a'), false},
    });
}

// settled tells a command that did not answer from one that resolved with null, as both leave
// result null and error empty.
struct Outcome {
    bool settled = false;
    nlohmann::json result;
    std::string error;
};

// Both callbacks write through a reference, so the Outcome has to outlive the Settle.
Settle recorder(Outcome &o) {
    return {[&o](const nlohmann::json &r) { o.settled = true, o.result = r; },
            [&o](const std::string &e) { o.settled = true, o.error = e; }};
}

TEST(OpenUrl, HandsAllowedAddressesToTheLauncherOnly) {
    std::vector<std::string> launched;
    std::string system_error;
    // The launcher reports through done, where an empty text means success. It reads system_error
    // by reference at launch time, so the assignment further down changes what the same command
    // gets back.
    Command open = openUrlCommand(
        [&](const std::string &url, std::function<void(const std::string &)> done) {
            launched.push_back(url);
            done(system_error);
        },
        kOwn);

    Outcome ok;
    open({{"url", "https://nimbra.example"}}, recorder(ok));
    EXPECT_TRUE(ok.settled);
    EXPECT_TRUE(ok.result.is_null());
    EXPECT_EQ(ok.error, "");

    Outcome refused;
    open({{"url", "file:///etc/passwd"}}, recorder(refused));
    EXPECT_NE(refused.error.find("not allowed"), std::string::npos);

    system_error = "no handler for this scheme";
    Outcome failed;
    open({{"url", "tel:123"}}, recorder(failed));
    EXPECT_EQ(failed.error, "no handler for this scheme");

    // The refused file address is absent, while the telephone address is there although its launch
    // failed: the check comes before the launcher, the failure after.
    EXPECT_EQ(launched, (std::vector<std::string>{"https://nimbra.example", "tel:123"}));
}

TEST(OpenUrl, RejectsMissingOrNonTextAddresses) {
    int launches = 0;
    Command open = openUrlCommand(
        [&](const std::string &, std::function<void(const std::string &)> done) {
            ++launches;
            done("");
        },
        kOwn);
    // The inner braces make objects, so these are {"url": 42}, {"url": null} and an object without
    // url.
    for (const nlohmann::json &args :
         {nlohmann::json::object(), nlohmann::json{{"url", 42}}, nlohmann::json{{"url", nullptr}},
          nlohmann::json{{"href", "https://a.example"}}}) {
        Outcome o;
        open(args, recorder(o));
        EXPECT_TRUE(o.settled && !o.error.empty()) << args.dump();
    }
    EXPECT_EQ(launches, 0);
}

} // namespace
} // namespace glintara
