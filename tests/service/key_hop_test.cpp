// One device hopping between two keys with the page's own sync steps, against the real service: a
// join carries only gems that no account holds, so hops neither mint gems nor lose them.
#include <optional>
#include <string>

#include "meta/client/post_sync.h"
#include "meta/json_text.h"
#include "meta/sync_merge.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nimbra::WalletRecord;
using nlohmann::json;

const std::string kHome = "nk_0123456789abcdefghjk";
const std::string kOther = "nk_zzzzzzzzzzzzzzzzzzzz";
const std::string kDevice = "hopper000001";

class KeyHop : public ServiceTest {
protected:
    // One sync as the page makes it; true once its answer is merged. A lost answer leaves the
    // wallet as it was, though the service applied the sync.
    bool sync(WalletRecord &wallet, const std::string &key, bool join, bool answerLost = false) {
        nimbra::SyncRequest call = nimbra::syncRequest(wallet, "glintara", join ? std::optional(key) : std::nullopt);
        json body = json::parse(call.body.dump());
        body["player"] = key;
        body["device"] = kDevice;
        httplib::Result answer = postJson("/api/sync", body);
        EXPECT_TRUE(answer && answer->status == 200) << (answer ? answer->body : "no answer");
        if (!answer || answer->status != 200 || answerLost) return false;
        return nimbra::mergeSync(wallet, call.sent, nimbra::parseJsonText(answer->body), {});
    }

    // The account's balance, read by a device of its own that adds nothing.
    std::int64_t balance(const std::string &key) {
        json body = {{"game", "glintara"}, {"delta", 0},    {"seq", ++readerSeq_},
                     {"join", false},      {"player", key}, {"device", "reader000001"}};
        httplib::Result answer = postJson("/api/sync", body);
        if (!answer || answer->status != 200) return -1;
        json parsed = nimbra::parseJsonText(answer->body);
        return parsed.is_object() && parsed["gems"].is_number_integer() ? parsed["gems"].get<std::int64_t>() : -1;
    }

private:
    std::int64_t readerSeq_ = 0;
};

TEST_P(KeyHop, HoppingBetweenTwoKeysKeepsExactlyTheGemsEarned) {
    start();
    ASSERT_EQ(balance(kOther), 0); // the other key's account exists, empty
    WalletRecord wallet;
    std::int64_t earned = 150;
    wallet.gems = wallet.pend = earned;
    ASSERT_TRUE(sync(wallet, kHome, false));

    const std::string *keys[] = {&kOther, &kHome};
    for (int hop = 0; hop < 6; ++hop) {
        SCOPED_TRACE("hop " + std::to_string(hop + 1));
        const std::string &key = *keys[hop % 2];
        if (hop == 2) {
            wallet.gems += 20; // won and not yet reported: goes along with the join
            wallet.pend += 20;
            earned += 20;
        }
        // The first answer of each join is lost: the join is sent again and counts once.
        sync(wallet, key, true, true);
        ASSERT_TRUE(sync(wallet, key, true));
        EXPECT_EQ(balance(kHome) + balance(kOther), earned);
        EXPECT_EQ(wallet.gems, balance(key));
        EXPECT_EQ(wallet.pend, 0);
    }
    // Back on the home key, its next sync adds what was won there.
    wallet.gems += 5;
    wallet.pend += 5;
    ASSERT_TRUE(sync(wallet, kHome, false));
    EXPECT_EQ(balance(kHome) + balance(kOther), earned + 5);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, KeyHop, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, KeyHop, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
