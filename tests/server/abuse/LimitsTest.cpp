// The counters behind the rate limits, on a clock the test sets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "server/limits/KeyFailureGuard.h"
#include "server/limits/WindowCounter.h"

namespace {

using std::chrono::milliseconds;

TEST(WindowCounter, CountsEachKeyOverASlidingWindowAndTakesBackAttemptsThatFailed) {
    server::WindowCounter counter(2, 3600);
    EXPECT_TRUE(counter.TryTake("a", 0));
    EXPECT_TRUE(counter.TryTake("a", 100));
    EXPECT_FALSE(counter.TryTake("a", 200));
    EXPECT_TRUE(counter.TryTake("b", 200)) << "keys count apart";
    EXPECT_FALSE(counter.TryTake("a", 3599));
    EXPECT_TRUE(counter.TryTake("a", 3600)) << "the first event has left the window";
    EXPECT_FALSE(counter.TryTake("a", 3650));
    counter.GiveBack("a");
    EXPECT_TRUE(counter.TryTake("a", 3650));
}

std::vector<long long> Delays(server::KeyFailureGuard& guard, const std::vector<double>& times) {
    std::vector<long long> delays;
    for (double t : times) delays.push_back(guard.NoteFailure("10.0.0.1", 7, t).count());
    return delays;
}

TEST(KeyFailureGuard, DelaysAfterTheAllowanceDoublingWhileFailuresGoOn) {
    server::KeyFailureGuard guard(3, 1);
    EXPECT_THAT(Delays(guard, {0, 1, 2, 3, 4, 5, 6}),
                ::testing::ElementsAre(0, 0, 0, 1000, 2000, 4000, 8000));
    // Another account or another address starts from nothing.
    EXPECT_EQ(guard.NoteFailure("10.0.0.1", 8, 7).count(), 0);
    EXPECT_EQ(guard.NoteFailure("10.0.0.2", 7, 7).count(), 0);
    // The streak holds while the answers are still held back, and ends a quiet minute after the last one.
    EXPECT_EQ(guard.NoteFailure("10.0.0.1", 7, 6 + 8 + 59).count(), 16000);
    EXPECT_EQ(guard.NoteFailure("10.0.0.1", 7, 6 + 8 + 59 + 16 + 61).count(), 0);
}

TEST(KeyFailureGuard, TheAllowanceIsPerMinuteAndTheDelayHasACeiling) {
    server::KeyFailureGuard slow(3, 1);
    EXPECT_THAT(Delays(slow, {0, 30, 61, 92, 123}), ::testing::Each(0)) << "never three in one minute";
    server::KeyFailureGuard guard(1, 60);
    std::vector<double> times(12, 0);
    const auto delays = Delays(guard, times);
    EXPECT_EQ(delays.back(), server::KeyFailureGuard::kLongestDelay.count());
}

}  // namespace
