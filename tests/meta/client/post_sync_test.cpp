// One sync request: what goes out and how the service's answer is read.
#include "meta/client/post_sync.h"

#include <gtest/gtest.h>

#include "tests/support/http_fake.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

class ZeroRandom : public glintara::SecureRandom {
public:
    void fill(std::span<std::uint8_t> bytes) override { std::fill(bytes.begin(), bytes.end(), 0); }
};

TEST(PostSync, AnswersByStatusAndBody) {
    using Kind = PostSyncAnswer::Kind;
    struct Case {
        glintara::HttpResponse response;
        Kind kind;
    } cases[] = {
        {{200, R"({"gems":3})"}, Kind::Answer},
        {{201, R"({"gems":3})"}, Kind::Answer},
        {{404, R"({"error":"unknown key"})"}, Kind::Unknown},
        {{400, R"({"error":"bad seq"})"}, Kind::Nothing},
        {{500, ""}, Kind::Nothing},
        {{0, ""}, Kind::Nothing},
        {{200, "{\"gems\":"}, Kind::Nothing},
    };
    for (const Case &c : cases) {
        glintara::FakeHttp http;
        glintara::FakeStorage storage;
        ZeroRandom random;
        http.serve = [&](const glintara::HttpRequest &) { return c.response; };
        std::optional<PostSyncAnswer> got;
        postSync({http, storage, random}, "https://games.example", {{"game", "glintara"}}, true,
                 [&](const PostSyncAnswer &a) { got = a; });
        ASSERT_TRUE(got) << c.response.status;
        EXPECT_EQ(got->kind, c.kind) << c.response.status << " " << c.response.body;
        if (c.kind == Kind::Answer) { EXPECT_EQ(got->body["gems"], 3); }
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(http.sent[0].url, "https://games.example/api/sync");
        EXPECT_TRUE(http.sent[0].keepalive);
        EXPECT_EQ(http.sent[0].body,
                  R"({"game":"glintara","player":"nk_00000000000000000000","device":"000000000000"})");
    }
}

TEST(PostSync, WithoutAKeyNothingIsSent) {
    glintara::FakeHttp http;
    glintara::FakeStorage storage;
    storage.failWrite = true; // a key that cannot be kept is no key
    ZeroRandom random;
    bool answered = false;
    postSync({http, storage, random}, "", {{"game", "glintara"}}, false, [&](const PostSyncAnswer &a) {
        answered = true;
        EXPECT_EQ(a.kind, PostSyncAnswer::Kind::Nothing);
    });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(http.sent.empty());
}

TEST(PostSync, TheCallCarriesTheWholeBalanceFirstAndOnAJoin) {
    WalletRecord w;
    w.gems = 55;
    w.pend = 5;
    w.seq = 7;
    EXPECT_EQ(syncRequest(w, "glintara", std::nullopt).body["delta"], 55); // never synced
    w.synced = true;
    SyncRequest later = syncRequest(w, "glintara", std::nullopt);
    EXPECT_EQ(later.body["delta"], 5);
    EXPECT_EQ(later.body["seq"], 8);
    EXPECT_FALSE(later.body.contains("player"));
    SyncRequest join = syncRequest(w, "glintara", std::string("nk_22222333334444455555"));
    EXPECT_EQ(join.body["delta"], 55);
    EXPECT_EQ(join.body["seq"], 1);
    EXPECT_EQ(join.body["player"], "nk_22222333334444455555");
    EXPECT_EQ(join.sent.pend, 5);
}

} // namespace
} // namespace nimbra
