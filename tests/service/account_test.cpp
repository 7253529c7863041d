/*
 * Checks what one sync call does to an account when calls may be repeated, arrive late or ask for
 * too much. applySync changes the account in place and returns the seq and delta to remember, or
 * nothing for a stale call. That record has to be passed into the next call, since it is what lets
 * a retry add only the difference. The remaining tests cover the limits on the balance, on what a
 * retry counts against, and on the merged holdings.
 */
#include "service/account.h"

#include <gtest/gtest.h>

#include "meta/wallet_record.h"

namespace glintara::service {
namespace {

// Leaves the sent holdings empty, so a call made here tests the gems alone unless the test fills
// them in.
SyncCall syncOf(std::int64_t seq, std::int64_t delta, bool join = false) {
    SyncCall call;
    call.seq = seq;
    call.delta = delta;
    call.join = join;
    return call;
}

struct OnceCase {
    const char *name;
    std::optional<Applied> last;
    std::int64_t seq, delta;
    bool join;
    // The expected change in the balance, which differs from delta whenever the seq was already
    // applied.
    std::int64_t add;
    std::optional<Applied> kept; // nothing for a stale seq
};

TEST(ApplySync, AddsEachSeqOnceAndRetriesOnlyTheDifference) {
    // A higher seq adds its whole delta, even across a gap. An equal seq adds only the difference
    // from the recorded delta: 20 after 12 adds 8, and 5 after 12 takes 7. A lower seq changes
    // nothing, unless it is a join: that counts as new and moves the record back, here from seq 7
    // to seq 1.
    const OnceCase cases[] = {
        {"first sync of a device", std::nullopt, 1, 30, false, 30, Applied{1, 30}},
        {"next seq", Applied{1, 30}, 2, 10, false, 10, Applied{2, 10}},
        {"next seq spends", Applied{1, 30}, 2, -25, false, -25, Applied{2, -25}},
        {"a skipped seq still applies", Applied{1, 30}, 5, 4, false, 4, Applied{5, 4}},
        {"exact retry", Applied{3, 12}, 3, 12, false, 0, Applied{3, 12}},
        {"retry after gems were gained", Applied{3, 12}, 3, 20, false, 8, Applied{3, 20}},
        {"retry after gems were spent", Applied{3, 12}, 3, 5, false, -7, Applied{3, 5}},
        {"a seq overtaken by a later one", Applied{3, 12}, 2, 50, false, 0, std::nullopt},
        {"a join past the last seq", Applied{3, 12}, 4, 40, true, 40, Applied{4, 40}},
        {"retried join", Applied{4, 40}, 4, 40, true, 0, Applied{4, 40}},
        {"a join below the last seq is new", Applied{7, 3}, 1, 40, true, 40, Applied{1, 40}},
        {"join on a new device", std::nullopt, 1, 15, true, 15, Applied{1, 15}},
    };
    for (const OnceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 100 keeps every case clear of both limits, so the recorded delta equals
        // the one asked for.
        Account account{100, {}};
        std::optional<Applied> kept = applySync(account, c.last, syncOf(c.seq, c.delta, c.join));
        EXPECT_EQ(account.gems, 100 + c.add);
        // Both sides must agree on whether there is a record before either is dereferenced below.
        ASSERT_EQ(kept.has_value(), c.kept.has_value());
        if (!kept) continue;
        EXPECT_EQ(kept->seq, c.kept->seq);
        EXPECT_EQ(kept->delta, c.kept->delta);
    }
}

TEST(ApplySync, GemsNeverGoBelowZeroNorPastACount) {
    // Past either limit the balance stops at it and the call still succeeds: 10 - 30 gives 0, not
    // a refusal.
    const struct {
        std::int64_t gems, delta, expected;
    } cases[] = {
        {10, -3, 7},
        {10, -30, 0},
        {0, -1'000'000'000, 0},
        {nimbra::kMaxCount - 1, 1'000'000'000, nimbra::kMaxCount},
    };
    for (const auto &c : cases) {
        Account account{c.gems, {}};
        applySync(account, std::nullopt, syncOf(1, c.delta));
        EXPECT_EQ(account.gems, c.expected) << c.gems << " + " << c.delta;
    }
}

// A retry counts as if its seq had asked the retried delta from the start, even when the clamp
// cut the first one short.
TEST(ApplySync, ARetryIsMeasuredAgainstWhatItsSeqApplied) {
    constexpr std::int64_t kTop = nimbra::kMaxCount;
    const struct {
        const char *name;
        std::int64_t gems, delta, retried, afterFirst, afterRetry;
    } cases[] = {
        {"a clamped spend retried as nothing", 50, -100, 0, 0, 50},
        {"a clamped spend retried the same", 50, -100, -100, 0, 0},
        {"a clamped spend retried smaller", 50, -100, -30, 0, 20},
        {"a clamped spend retried larger", 50, -100, -200, 0, 0},
        {"a spend that fits, retried larger", 50, -20, -90, 30, 0},
        {"a clamped gain retried the same", kTop - 10, 100, 100, kTop, kTop},
        {"a clamped gain retried smaller", kTop - 10, 100, 5, kTop, kTop - 5},
        {"a gain retried larger", 10, 5, 8, 15, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Account account{c.gems, {}};
        std::optional<Applied> first = applySync(account, std::nullopt, syncOf(1, c.delta));
        ASSERT_TRUE(first);
        EXPECT_EQ(account.gems, c.afterFirst);
        std::optional<Applied> retry = applySync(account, first, syncOf(1, c.retried));
        ASSERT_TRUE(retry);
        EXPECT_EQ(account.gems, c.afterRetry);
        // The record must stay put as well as the balance, or a third identical retry would start
        // to drift.
        EXPECT_EQ(applySync(account, retry, syncOf(1, c.retried))->delta, retry->delta); // and again: no change
        EXPECT_EQ(account.gems, c.afterRetry);
    }
}

// The merge itself is meta's (tests/meta/holdings_test.cpp); here, that the account's bounds hold.
TEST(ApplySync, MergesWhatWasSentWithinTheAccountsBoundsAndDropsNothingHeld) {
    Account account;
    nimbra::Holdings &held = account.holdings;
    // Each collection is filled to one short of its bound, so exactly one new entry fits and the
    // next must be dropped.
    for (std::size_t i = 0; i < kMaxInventory - 1; ++i) held.inv.push_back("i" + std::to_string(i));
    for (std::size_t i = 0; i < kMaxSeasons - 1; ++i) held.seasons["s" + std::to_string(i)];
    for (std::size_t i = 0; i < kMaxClaimedTiers - 1; ++i) held.seasons["s0"].free.push_back(i);
    // A copy, unlike held, which refers to the live account and shows the merge.
    const nimbra::Holdings before = held;

    SyncCall call = syncOf(1, 0);
    // The item already held sits between the two new ones and must not use up the last free place.
    call.sent.inv = {"new-a", "i0", "new-b"};
    // This season is already held, so it takes no new season place; its points rise from 0 to 2,
    // and of its two new tiers only the first fits.
    call.sent.seasons["s0"] = {2, {9000, 9001}, {}};
    call.sent.seasons["late-a"].pts = 3;
    call.sent.seasons["late-b"].pts = 4;
    applySync(account, std::nullopt, call);

    ASSERT_EQ(held.inv.size(), kMaxInventory);
    EXPECT_EQ(held.inv.back(), "new-a");
    // What was held keeps its order at the front, and new items go behind it.
    EXPECT_TRUE(std::equal(before.inv.begin(), before.inv.end(), held.inv.begin()));
    EXPECT_EQ(held.seasons.size(), kMaxSeasons);
    EXPECT_TRUE(held.seasons.contains("late-a"));
    EXPECT_FALSE(held.seasons.contains("late-b"));
    EXPECT_EQ(held.seasons["s0"].pts, 2);
    ASSERT_EQ(held.seasons["s0"].free.size(), kMaxClaimedTiers);
    EXPECT_EQ(held.seasons["s0"].free.back(), 9000);
}

} // namespace
} // namespace glintara::service
