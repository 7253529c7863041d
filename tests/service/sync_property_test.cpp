// Cloud sync end to end: devices that share one key, each following the page's sync steps, against
// the real service while requests are dropped, answers are lost and the service restarts. Once all
// have synced, nothing may be lost or doubled.
//
// GLINTARA_SYNC_ROUNDS sets the rounds (`make soak-service` runs many); GLINTARA_SYNC_SEED replays
// the seed a failure printed.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "meta/client/post_sync.h"
#include "meta/sync_merge.h"
#include "meta/wallet_record.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nimbra::WalletRecord;
using nlohmann::json;

const std::string kKey = "nk_7q2wx9mvb4zk0tpe8hnc";
const char *const kSeasons[] = {"2026-winter", "2026-spring"};

std::vector<nimbra::CatalogueItem> catalogue() {
    std::vector<nimbra::CatalogueItem> items;
    for (const char *id : {"hat-star", "trail-spark", "frame-gold", "board-night", "hat-crown", "fx-snow"}) {
        items.emplace_back().id = id;
    }
    return items;
}

std::uint64_t envOr(const char *name, std::uint64_t fallback) {
    const char *text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

enum class Fault { None, Dropped, AnswerLost };
enum class Result { Ok, Offline, Unknown };

struct Device {
    std::string id;
    WalletRecord wallet;
    bool keyOn = false;          // the first device has the key on; the others join it
    std::int64_t gains = 0;      // every gem this device gained
    std::int64_t spends = 0;     // every gem it spent
    std::int64_t ackedGains = 0; // its gains that an answered sync proved to be in the account
};

class SyncProperty : public ServiceTest {
protected:
    // One sync as the page makes it (step numbers of the client's sync).
    Result sync(Device &device, bool join, Fault fault) {
        WalletRecord &wallet = device.wallet;
        nimbra::SyncRequest call = nimbra::syncRequest(wallet, "glintara", join ? std::optional(kKey) : std::nullopt);
        json body = json::parse(call.body.dump());
        body["player"] = kKey;
        body["device"] = device.id;
        const nimbra::SentSync sent = call.sent;
        std::int64_t gainsSent = device.gains;
        if (fault == Fault::Dropped) return Result::Offline;
        httplib::Result answer = postJson("/api/sync", body);
        if (fault == Fault::AnswerLost || !answer) return Result::Offline;
        if (answer->status == 404) return Result::Unknown;
        if (answer->status != 200) {
            ADD_FAILURE() << "sync answered " << answer->status << ": " << answer->body;
            return Result::Offline;
        }
        json parsed = json::parse(answer->body, nullptr, false);
        if (!nimbra::mergeSync(wallet, sent, parsed, items_)) {
            ADD_FAILURE() << "unusable answer: " << answer->body;
            return Result::Offline;
        }
        if (join) device.keyOn = true;
        device.ackedGains = std::max(device.ackedGains, gainsSent);
        return Result::Ok;
    }

    void gain(Device &device, std::int64_t gems) {
        device.wallet.gems += gems;
        device.wallet.pend += gems;
        device.gains += gems;
    }

    // The account clamps at 0, so a spend is allowed only while every spend so far is covered by
    // gains the service has acknowledged: then no order in which the syncs land can take the
    // account below 0, and the final balance must be exactly all gains minus all spends.
    void maybeSpend(Device &device, std::int64_t gems) {
        std::int64_t acked = 0, spent = 0;
        for (const Device &each : devices_) acked += each.ackedGains, spent += each.spends;
        gems = std::min({gems, device.wallet.gems, acked - spent});
        if (gems <= 0) return;
        device.wallet.gems -= gems;
        device.wallet.pend -= gems;
        device.spends += gems;
    }

    void play(Device &device, std::mt19937_64 &random) {
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
        WalletRecord &wallet = device.wallet;
        switch (pick(6)) {
        case 0: gain(device, 1 + pick(60)); break;
        case 1: maybeSpend(device, 1 + pick(80)); break;
        case 2: {
            const std::string &item = items_[pick(static_cast<int>(items_.size()))].id;
            if (std::find(wallet.inv.begin(), wallet.inv.end(), item) == wallet.inv.end()) wallet.inv.push_back(item);
            break;
        }
        case 3: {
            nimbra::SeasonProgress &progress = wallet.seasons[kSeasons[pick(2)]];
            progress.pts += pick(30);
            std::vector<std::int64_t> &tiers = pick(2) ? progress.free : progress.prem;
            std::int64_t tier = pick(12);
            if (std::find(tiers.begin(), tiers.end(), tier) == tiers.end()) tiers.push_back(tier);
            break;
        }
        case 4: {
            char day[16];
            std::snprintf(day, sizeof day, "2026-12-%02d", 1 + pick(28));
            if (day > wallet.daily.last) wallet.daily = {day, pick(7), wallet.daily.total + 1};
            break;
        }
        default: break;
        }
    }

    std::vector<nimbra::CatalogueItem> items_ = catalogue();
    std::vector<Device> devices_;
};

TEST_P(SyncProperty, DevicesSharingAKeyEndWithTheSameHoldingsWhateverFails) {
    std::uint64_t seed = envOr("GLINTARA_SYNC_SEED", std::random_device{}());
    std::uint64_t rounds = envOr("GLINTARA_SYNC_ROUNDS", 300);
    SCOPED_TRACE("GLINTARA_SYNC_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };

    start();
    for (const char *id : {"devicea00001", "deviceb00002", "devicec00003"}) devices_.emplace_back().id = id;
    devices_[0].keyOn = true;
    for (std::uint64_t round = 0; round < rounds && !HasFailure(); ++round) {
        Device &device = devices_[random() % devices_.size()];
        if (chance(4)) {
            if (chance(50)) service->kill(); // a crash; otherwise an orderly restart
            restart();
            ASSERT_TRUE(service->running());
        } else if (chance(35)) {
            Fault fault = chance(15) ? Fault::Dropped : chance(18) ? Fault::AnswerLost : Fault::None;
            sync(device, !device.keyOn, fault);
        } else {
            play(device, random);
        }
    }

    // The key's first device syncs, every other device joins, then all sync until a whole pass
    // changes nothing.
    ASSERT_EQ(sync(devices_[0], false, Fault::None), Result::Ok);
    for (Device &device : devices_) {
        while (!device.keyOn && !HasFailure()) ASSERT_EQ(sync(device, true, Fault::None), Result::Ok);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (Device &device : devices_) ASSERT_EQ(sync(device, false, Fault::None), Result::Ok);
    }

    std::int64_t gains = 0, spends = 0;
    std::set<std::string> items;
    std::set<std::tuple<std::string, int, std::int64_t>> tiers;
    std::map<std::string, std::int64_t> pts;
    std::string lastDaily;
    for (const Device &device : devices_) {
        gains += device.gains;
        spends += device.spends;
        items.insert(device.wallet.inv.begin(), device.wallet.inv.end());
        for (const auto &[key, progress] : device.wallet.seasons) {
            for (std::int64_t tier : progress.free) tiers.insert({key, 0, tier});
            for (std::int64_t tier : progress.prem) tiers.insert({key, 1, tier});
            pts[key] = std::max(pts[key], progress.pts);
        }
        lastDaily = std::max(lastDaily, device.wallet.daily.last);
    }
    for (const Device &device : devices_) {
        SCOPED_TRACE(device.id);
        const WalletRecord &wallet = device.wallet;
        EXPECT_EQ(wallet.gems, gains - spends);
        EXPECT_EQ(wallet.pend, 0);
        EXPECT_EQ(std::set<std::string>(wallet.inv.begin(), wallet.inv.end()), items);
        std::set<std::tuple<std::string, int, std::int64_t>> held;
        for (const auto &[key, progress] : wallet.seasons) {
            for (std::int64_t tier : progress.free) held.insert({key, 0, tier});
            for (std::int64_t tier : progress.prem) held.insert({key, 1, tier});
            EXPECT_EQ(progress.pts, pts[key]) << key;
        }
        EXPECT_EQ(held, tiers);
        EXPECT_EQ(wallet.daily.last, lastDaily);
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SyncProperty, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, SyncProperty, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
