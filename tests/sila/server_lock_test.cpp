// The lock's rules on a clock the test moves: who is admitted, when the
// timeout ends it, which call restarts it.
#include <gtest/gtest.h>

#include "sila/server_lock.h"

namespace {

// The lock takes its clock as the address of a free function, which can capture nothing, so the
// time it returns lives out here where a test can move it.
sila::ServerLock::Clock::time_point now;
sila::ServerLock::Clock::time_point testClock() { return now; }

class Lock : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable outlives each test's lock, so it goes back to the epoch here; otherwise one
        // test would start at the hour another left.
        now = {};
        lock.setClock(&testClock);
    }
    sila::ServerLock lock;
};

using namespace std::chrono_literals;

TEST_F(Lock, AdmitsEveryoneUnlockedAndOnlyTheHolderLocked) {
    EXPECT_TRUE(lock.admits(std::nullopt));
    EXPECT_TRUE(lock.admits("anything"));
    ASSERT_TRUE(lock.lock("robot", 0s));
    EXPECT_FALSE(lock.lock("robot", 0s)) << "locked is locked, even for the holder";
    EXPECT_FALSE(lock.admits(std::nullopt));
    EXPECT_FALSE(lock.admits("other"));
    EXPECT_TRUE(lock.admits("robot"));
    EXPECT_EQ(lock.unlock("other"), sila::ServerLock::Unlock::WrongIdentifier);
    EXPECT_EQ(lock.unlock("robot"), sila::ServerLock::Unlock::Done);
    EXPECT_EQ(lock.unlock("robot"), sila::ServerLock::Unlock::NotLocked);
    EXPECT_TRUE(lock.admits(std::nullopt));
}

TEST_F(Lock, TheTimeoutCountsFromTheLastAdmittedCall) {
    ASSERT_TRUE(lock.lock("robot", 10s));
    now += 9s;
    EXPECT_TRUE(lock.admits("robot"));   // restarts the timeout
    now += 9s;
    // The admitted call at 9 s moved the end to 19 s. This refused one comes at 18 s; if it
    // restarted the timeout, the lock would still hold at 19 s.
    EXPECT_FALSE(lock.admits("other"));  // a refused call does not
    now += 900ms;
    EXPECT_TRUE(lock.isLocked());
    now += 100ms;
    // Exactly 10 s after the last admitted call the lock is already gone, so the end itself counts
    // as expired.
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.admits("other"));
    EXPECT_EQ(lock.unlock("robot"), sila::ServerLock::Unlock::NotLocked);
    EXPECT_TRUE(lock.lock("other", 0s));
    now += 1000h;
    EXPECT_TRUE(lock.isLocked()) << "no timeout: locked until unlocked";
}

}  // namespace
