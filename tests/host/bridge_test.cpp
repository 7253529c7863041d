/*
 * Feeds raw message texts to bridgeReceive and compares the replies it hands back. A Bridge holds
 * two tables, commands by name and grants by window label, and a command runs once it is
 * registered, granted to the sending label and its message has passed the checks. It answers
 * through a Settle: resolve becomes an "ok" reply, reject an "error" reply. Handlers that count
 * runs or set a flag show that a refusal came before the command.
 */
#include "src/bridge.h"

#include <gtest/gtest.h>

#include "src/config.h"
#include "base/host_names.h"

namespace glintara {
namespace {

using nlohmann::json;

// Sends one message and collects every reply text.
std::vector<json> send(const Bridge &bridge, std::string_view label, std::string_view message) {
    std::vector<json> replies;
    // Replies go into a local vector by reference, so this helper suits commands that settle
    // before bridgeReceive returns. A reply that is not valid JSON makes json::parse throw.
    bridgeReceive(bridge, label, message, [&](const std::string &text) { replies.push_back(json::parse(text)); });
    return replies;
}

Bridge echoBridge() {
    Bridge b;
    b.commands["test|echo"] = [](const json &args, const Settle &s) { s.resolve(args); };
    b.commands["test|fail"] = [](const json &, const Settle &s) { s.reject("it failed"); };
    b.commands["test|secret"] = [](const json &, const Settle &s) { s.resolve("secret"); };
    b.grants["main"] = {"test|echo", "test|fail"};
    b.grants["other"] = {"test|secret"};
    return b;
}

TEST(Bridge, GrantedCommandsAnswerWithTheirResultOrError) {
    Bridge b = echoBridge();
    EXPECT_EQ(send(b, "main", R"({"cmd":"test|echo","args":{"n":1}})"), (std::vector<json>{{{"ok", {{"n", 1}}}}}));
    // A message without args still runs; the command receives an empty object, not null.
    EXPECT_EQ(send(b, "main", R"({"cmd":"test|echo"})"), (std::vector<json>{{{"ok", json::object()}}}));
    EXPECT_EQ(send(b, "main", R"({"cmd":"test|fail","args":{}})"), (std::vector<json>{{{"error", "it failed"}}}));
}

TEST(Bridge, UnknownAndUngrantedCommandsAreRejected) {
    Bridge b = echoBridge();
    // Registration is checked before the grant: test|nothing is in neither table and is reported
    // as unknown. popup has no entry in grants, which counts as nothing granted.
    struct {
        const char *label;
        const char *message;
        const char *error;
    } cases[] = {
        {"main", R"({"cmd":"test|nothing","args":{}})", "unknown command: test|nothing"},
        {"main", R"({"cmd":"","args":{}})", "unknown command: "},
        {"main", R"({"cmd":"test|secret","args":{}})", "command test|secret is not allowed in window main"},
        {"popup", R"({"cmd":"test|echo","args":{}})", "command test|echo is not allowed in window popup"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(send(b, c.label, c.message), (std::vector<json>{{{"error", c.error}}}));
    }
}

TEST(Bridge, MalformedMessagesAreRejectedWithoutRunningAnything) {
    bool ran = false;
    Bridge b;
    b.commands["x|y"] = [&](const json &, const Settle &s) { ran = true, s.resolve(nullptr); };
    b.grants["main"] = {"x|y"};
    // The command is registered and granted, so the message check alone keeps ran false. The last
    // text has matching quotes and braces but holds a raw 0xFF byte, which is not valid UTF-8.
    for (std::string_view m :
         {"", "not json", "[]", "42", "\"x|y\"", "{}", R"({"cmd":5})", R"({"cmd":null})", R"({"cmd":"x|y","args":[1]})",
          R"({"cmd":"x|y","args":"a"})", R"({"cmd":"x|y")", "{\"cmd\":\"x\xff|y\"}"}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(send(b, "main", m), (std::vector<json>{{{"error", "malformed message"}}}));
    }
    EXPECT_FALSE(ran);
}

std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// Limits checked on the text before anything is built from it: a hostile page
// neither exhausts the host's stack nor its memory.
TEST(Bridge, OversizedOrDeeplyNestedMessagesAreRefusedUnrun) {
    int runs = 0;
    Bridge b;
    b.commands["x|y"] = [&](const json &, const Settle &s) { ++runs, s.resolve(nullptr); };
    b.grants["main"] = {"x|y"};
    auto message = [](const std::string &args) { return R"({"cmd":"x|y","args":{"a":)" + args + "}}"; };
    // The frame is measured with an empty JSON string, quotes included, so room letters fill a
    // message to exactly the limit. The letter a needs no escape: n letters add n bytes.
    const size_t room = kMaxBridgeMessage - message(R"("")").size();
    auto withText = [&](size_t n) { return message(json(std::string(n, 'a')).dump()); };
    const std::string fits = withText(room);
    ASSERT_EQ(fits.size(), kMaxBridgeMessage);
    // The args object is itself one level, so kMaxBridgeArgsDepth - 1 arrays inside it reach the
    // limit and one more exceeds it. 300000 bracket pairs make over 600000 bytes and meet the size
    // check first. An empty error means the command should run once.
    struct {
        std::string what, message, error;
    } cases[] = {
        {"at the size limit", fits, ""},
        {"one byte over", withText(room + 1), "message too large"},
        {"huge", message(nested(300000)), "message too large"},
        {"args at the depth limit", message(nested(kMaxBridgeArgsDepth - 1)), ""},
        {"args one level deeper", message(nested(kMaxBridgeArgsDepth)), "arguments nested too deeply"},
        {"deep objects that parse", message([] {
             std::string s = "1";
             for (int i = 0; i < 20; ++i) s = "{\"k\":" + s + "}";
             return s;
         }()),
         "arguments nested too deeply"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        runs = 0;
        auto replies = send(b, "main", c.message);
        ASSERT_EQ(replies.size(), 1u);
        if (c.error.empty()) {
            EXPECT_EQ(replies[0], json({{"ok", nullptr}}));
            EXPECT_EQ(runs, 1);
        } else {
            EXPECT_EQ(replies[0], json({{"error", c.error}}));
            EXPECT_EQ(runs, 0);
        }
    }
}

TEST(Bridge, BrokenTextInANameNeverBreaksTheAnswer) {
    Bridge b;
    // Valid JSON escapes that decode to a lone surrogate: not valid UTF-8 once decoded.
    auto replies = send(b, "main", R"({"cmd":"\ud800"})");
    // send has parsed the reply by now, so the undecodable name did not spoil the JSON around it.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].contains("error"));
}

TEST(Bridge, AnswersOnceEvenWhenACommandSettlesLaterOrTwice) {
    Settle kept;
    Bridge b;
    b.commands["x|later"] = [&](const json &, const Settle &s) { kept = s; };
    b.commands["x|twice"] = [](const json &, const Settle &s) { s.resolve(1), s.reject("again"), s.resolve(2); };
    b.grants["main"] = {"x|later", "x|twice"};

    std::vector<std::string> replies;
    // send would not do here, since its vector is gone by the time kept settles. The lambda is a
    // temporary too, so a copy of it has to live on for the late answer to arrive.
    bridgeReceive(b, "main", R"({"cmd":"x|later"})", [&](const std::string &t) { replies.push_back(t); });
    EXPECT_TRUE(replies.empty());
    kept.resolve("done");
    kept.reject("late");
    EXPECT_EQ(replies, (std::vector<std::string>{R"({"ok":"done"})"}));

    EXPECT_EQ(send(b, "main", R"({"cmd":"x|twice"})"), (std::vector<json>{{{"ok", 1}}}));
}

TEST(Bridge, TheMainWindowMayOpenAddressesAndNothingElse) {
    HostConfig config = makeConfig();
    // One label with an exact, ordered list: adding, removing or reordering a grant in makeConfig
    // has to be matched here.
    ASSERT_EQ(config.grants.size(), 1u);
    EXPECT_EQ(config.grants.begin()->first, config.window.label);
    EXPECT_EQ(
        config.grants.begin()->second,
        (std::vector<std::string>{std::string(host_names::kOpenUrl), std::string(host_names::kUpdateCheck),
                                  std::string(host_names::kUpdateDownloadAndInstall),
                                  std::string(host_names::kUpdateDownload), std::string(host_names::kUpdateInstall)}));
}

} // namespace
} // namespace glintara
