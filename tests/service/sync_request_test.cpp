/*
 * Checks that parseSyncRequest turns the text of a sync body into either a SyncRequest or a reason
 * string. The tests start from goodBody, which is valid as it stands, change what they are about,
 * dump the result to text and parse that. Accepted bodies are read through the SyncRequest
 * alternative of the result. Refused ones come from a table that pairs a body with the exact
 * reason text, so rewording a reason in the parser means changing the table too.
 */
#include "service/sync_request.h"

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

using nlohmann::json;

// The body has to stay valid, because the refusal cases built from it rely on their one changed
// field being the sole fault. The season's "later" is a field the parser does not know, put there
// to show that it is dropped without the body being refused.
json goodBody() {
    return json::parse(R"({"game": "glintara", "delta": -12, "seq": 3,
        "inv": ["board-frost", "fx-snow"],
        "seasons": {"winter-2026": {"pts": 40, "free": [0, 2], "prem": [1], "later": true}},
        "daily": {"last": "2026-12-10", "step": 3, "total": 10},
        "join": true, "player": "nk_0123456789abcdefghjk", "device": "a1b2c3d4e5f6"})");
}

TEST(ParseSyncRequest, ReadsAWellFormedBodyKeepingOnlyWhatTheAccountHolds) {
    auto parsed = parseSyncRequest(goodBody().dump());
    // The streamed std::get runs only when the assertion fails, which is when the variant holds
    // the reason string. ASSERT rather than EXPECT leaves the test at that point, so the
    // std::get<SyncRequest> below cannot throw.
    ASSERT_TRUE(std::holds_alternative<SyncRequest>(parsed)) << std::get<std::string>(parsed);
    const SyncRequest &request = std::get<SyncRequest>(parsed);
    EXPECT_EQ(request.player, "nk_0123456789abcdefghjk");
    // The player key comes back beside the call, in request.player; parsing leaves keyHash
    // unfilled.
    EXPECT_TRUE(request.call.keyHash.empty());
    EXPECT_EQ(request.call.game, "glintara");
    EXPECT_EQ(request.call.device, "a1b2c3d4e5f6");
    EXPECT_EQ(request.call.delta, -12);
    EXPECT_EQ(request.call.seq, 3);
    EXPECT_TRUE(request.call.join);
    EXPECT_EQ(request.call.sent.inv, (std::vector<std::string>{"board-frost", "fx-snow"}));
    ASSERT_EQ(request.call.sent.seasons.size(), 1u);
    const nimbra::SeasonProgress &winter = request.call.sent.seasons.at("winter-2026");
    EXPECT_EQ(winter.pts, 40);
    EXPECT_EQ(winter.free, (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(winter.prem, (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(winter.extra.empty()); // "later" is not kept
    const nimbra::DailyCycle &daily = request.call.sent.daily;
    EXPECT_EQ(daily.last, "2026-12-10");
    EXPECT_EQ(daily.step, 3);
    EXPECT_EQ(daily.total, 10);
}

TEST(ParseSyncRequest, OptionalPartsDefaultToNothing) {
    json body = goodBody();
    // What is left is game, delta, seq, player and device, so this also shows that those five are
    // enough.
    for (const char *name : {"inv", "seasons", "daily", "join"}) body.erase(name);
    body["player"] = "np_abcdefghijklmnopqrstuvwx"; // the legacy form
    auto parsed = parseSyncRequest(body.dump());
    ASSERT_TRUE(std::holds_alternative<SyncRequest>(parsed)) << std::get<std::string>(parsed);
    const SyncCall &call = std::get<SyncRequest>(parsed).call;
    EXPECT_FALSE(call.join);
    EXPECT_TRUE(call.sent.inv.empty());
    EXPECT_TRUE(call.sent.seasons.empty());
    EXPECT_TRUE(call.sent.daily.last.empty());
}

TEST(ParseSyncRequest, LimitsAreInclusive) {
    json body = goodBody();
    body["delta"] = 1'000'000'000;
    body["seq"] = 1;
    // In compact form an id "a" takes 4 bytes with its quotes and comma, about 40,000 in all, and
    // the 500 seasons below add about 4,900, which leaves room under 65,536. The repeated ids also
    // show that duplicates are not refused here.
    body["inv"] = std::vector<std::string>(10'000, "a"); // short ids: the whole body stays within 64 KB
    body["inv"][0] = std::string(64, 'a');
    body["game"] = std::string(64, 'g');
    json seasons = json::object();
    // Empty objects are enough as values, since pts, free and prem may each be missing from a
    // season.
    for (int i = 0; i < 500; ++i) seasons["s" + std::to_string(i)] = json::object();
    body["seasons"] = seasons;
    auto parsed = parseSyncRequest(body.dump());
    EXPECT_TRUE(std::holds_alternative<SyncRequest>(parsed)) << std::get<std::string>(parsed);
    // Same body with just the sign of delta turned, so both ends of its range are covered.
    body["delta"] = -1'000'000'000;
    parsed = parseSyncRequest(body.dump());
    EXPECT_TRUE(std::holds_alternative<SyncRequest>(parsed)) << std::get<std::string>(parsed);
}

TEST(ParseSyncRequest, RefusesEveryBadFieldWithAShortReason) {
    // Braced values follow the JSON library's rule for initializer lists: {1} becomes the list
    // [1], while a list made up of pairs that start with a string becomes an object, so {{"w",
    // {{"pts", "4"}}}} is {"w": {"pts": "4"}}.
    auto with = [](const char *field, json value) {
        json body = goodBody();
        body[field] = std::move(value);
        return body.dump();
    };
    auto without = [](const char *field) {
        json body = goodBody();
        body.erase(field);
        return body.dump();
    };
    json tooManySeasons = json::object();
    // One more than the 500 that LimitsAreInclusive accepts, with valid values, so the count alone
    // is wrong.
    for (int i = 0; i < 501; ++i) tooManySeasons["s" + std::to_string(i)] = json::object();
    // Closed by as many brackets in the table, this is well-formed JSON, so depth is the one
    // ground for refusing it.
    std::string deep(100, '[');
    // Some rows also fix the order of checks. The 65,537 spaces are not JSON either, yet the
    // reason expected is the size, so length is tested before parsing. The bad player key ending
    // in "ji" has the same length as the good one, which leaves the letter i as its fault.
    const struct {
        const char *name;
        std::string body;
        const char *reason;
    } cases[] = {
        {"empty", "", "body is not JSON"},
        {"truncated", R"({"game": "glintara")", "body is not JSON"},
        {"nested past the depth limit", deep + std::string(100, ']'), "body is not JSON"},
        {"array", "[]", "body must be an object"},
        {"over 64 KB", std::string(64 * 1024 + 1, ' '), "body too large"},
        {"no game", without("game"), "game must be a game id"},
        {"game upper case", with("game", "Glintara"), "game must be a game id"},
        {"game of 65", with("game", std::string(65, 'g')), "game must be a game id"},
        {"no player", without("player"), "player must be a player key"},
        {"player typed, not stored", with("player", "NIM-01234-56789-ABCDE-FGHJK"), "player must be a player key"},
        {"player with i", with("player", "nk_0123456789abcdefghji"), "player must be a player key"},
        {"device of 11", with("device", "a1b2c3d4e5f"), "device must be 12 of a-z and 0-9"},
        {"device with -", with("device", "a1b2c3d4e5f-"), "device must be 12 of a-z and 0-9"},
        {"no delta", without("delta"), "delta must be an integer within 1,000,000,000"},
        {"delta fraction", with("delta", 1.5), "delta must be an integer within 1,000,000,000"},
        {"delta as text", with("delta", "5"), "delta must be an integer within 1,000,000,000"},
        {"delta over", with("delta", 1'000'000'001), "delta must be an integer within 1,000,000,000"},
        {"delta under", with("delta", -1'000'000'001), "delta must be an integer within 1,000,000,000"},
        {"delta huge",
         R"({"game":"glintara","player":"nk_0123456789abcdefghjk","device":"a1b2c3d4e5f6","delta":1e300})",
         "delta must be an integer within 1,000,000,000"},
        {"seq 0", with("seq", 0), "seq must be a positive integer"},
        {"seq negative", with("seq", -3), "seq must be a positive integer"},
        {"seq past 2^64", with("seq", 18446744073709551615u), "seq must be a positive integer"},
        {"join as 1", with("join", 1), "join must be true or false"},
        {"inv object", with("inv", json::object()), "inv must be a list"},
        {"inv of 10,001", with("inv", std::vector<std::string>(10'001, "a")), "inv has too many items"},
        {"inv number", with("inv", {1}), "inv holds a bad item id"},
        {"inv underscore", with("inv", {"fx_snow"}), "inv holds a bad item id"},
        {"inv empty id", with("inv", {""}), "inv holds a bad item id"},
        {"seasons list", with("seasons", json::array()), "seasons must be an object"},
        {"seasons 501", with("seasons", tooManySeasons), "seasons has too many keys"},
        {"season key", with("seasons", {{"Winter 2026", json::object()}}), "seasons has a bad season key"},
        {"season value", with("seasons", {{"winter-2026", 3}}), "season progress must be an object"},
        {"season pts text", with("seasons", {{"w", {{"pts", "4"}}}}), "season pts must be a count"},
        {"season free text", with("seasons", {{"w", {{"free", "0"}}}}), "season free must be a list"},
        {"season prem negative", with("seasons", {{"w", {{"prem", {-1}}}}}), "season prem must hold tier numbers"},
        {"daily list", with("daily", json::array()), "daily must be an object"},
        {"daily last number", with("daily", {{"last", 20261210}}), "daily last must be text"},
        {"daily step negative", with("daily", {{"last", "2026-12-10"}, {"step", -1}}), "daily step must be a count"},
    };
    for (const auto &c : cases) {
        // Adds the row's name to a failure message, as all rows fail on the same source lines.
        SCOPED_TRACE(c.name);
        auto parsed = parseSyncRequest(c.body);
        // An accepted body ends the whole test here, because reading a reason from it would throw;
        // a wrong reason below lets the remaining rows run.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(std::get<std::string>(parsed), c.reason);
    }
}

} // namespace
} // namespace glintara::service
