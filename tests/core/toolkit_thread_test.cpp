// Tests of the worker-thread base: start, stop, join, restart, the mutex, and a
// destructor that meets a running thread. Must not include any GL header.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ofThread.h"

namespace {

// Counts passes in the worker's usual shape: lock, work, unlock, sleep.
class CountingThread : public ofThread {
public:
    ~CountingThread() override { waitForThread(true); }
    std::atomic<int> passes{0};
    std::atomic<int> bodiesEnded{0};
    int guardedCounter = 0;  // written only under the thread's mutex

protected:
    void threadedFunction() override {
        while (isThreadRunning()) {
            lock();
            ++guardedCounter;
            unlock();
            ++passes;
            sleep(1);
        }
        ++bodiesEnded;
    }
};

// A body that returns at once, without looking at the flag.
class OneShotThread : public ofThread {
public:
    ~OneShotThread() override { waitForThread(true); }
    std::atomic<int> runs{0};

protected:
    void threadedFunction() override { ++runs; }
};

// A derived class that forgets to stop its thread: only the base destructor does.
// The body keeps what it needs in locals, as the derived part is gone by then.
class NeverStoppedThread : public ofThread {
public:
    NeverStoppedThread(std::atomic<bool>& started_, std::atomic<bool>& ended_) : started(started_), ended(ended_) {}

protected:
    void threadedFunction() override {
        std::atomic<bool>& endedFlag = ended;
        started = true;
        while (isThreadRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        endedFlag = true;
    }

private:
    std::atomic<bool>& started;
    std::atomic<bool>& ended;
};

void waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 5000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(ofThreadTest, startRunsTheBodyAndWaitForThreadJoinsIt) {
    CountingThread worker;
    EXPECT_FALSE(worker.isThreadRunning());
    worker.startThread(true, false);
    EXPECT_TRUE(worker.isThreadRunning());
    waitUntil([&] { return worker.passes > 3; });
    EXPECT_GT(worker.passes, 3);
    worker.waitForThread(true);
    EXPECT_FALSE(worker.isThreadRunning());
    EXPECT_EQ(worker.bodiesEnded, 1);
    int after = worker.passes;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(worker.passes, after) << "no pass may run after waitForThread returned";
}

TEST(ofThreadTest, restartsAfterWaitAndAfterStopWithoutWait) {
    CountingThread worker;
    for (int round = 1; round <= 3; ++round) {
        worker.startThread();
        waitUntil([&] { return worker.passes > 0; });
        worker.waitForThread();
        EXPECT_EQ(worker.bodiesEnded, round);
        worker.passes = 0;
    }
    // stopThread only clears the flag: a start right after it joins the old body first.
    worker.startThread();
    worker.stopThread();
    worker.startThread();
    EXPECT_TRUE(worker.isThreadRunning());
    waitUntil([&] { return worker.passes > 0; });
    worker.waitForThread();
    EXPECT_EQ(worker.bodiesEnded, 5);
}

TEST(ofThreadTest, startWhileRunningStartsNoSecondThread) {
    CountingThread worker;
    worker.startThread();
    worker.startThread();
    worker.waitForThread();
    EXPECT_EQ(worker.bodiesEnded, 1);
}

TEST(ofThreadTest, aBodyThatReturnsClearsTheFlagAndCanRunAgain) {
    OneShotThread worker;
    worker.startThread();
    waitUntil([&] { return !worker.isThreadRunning(); });
    EXPECT_FALSE(worker.isThreadRunning());
    worker.startThread();
    worker.waitForThread(false);
    EXPECT_EQ(worker.runs, 2);
}

TEST(ofThreadTest, waitWithoutStartAndDoubleWaitAreHarmless) {
    CountingThread worker;
    worker.waitForThread();
    worker.startThread();
    worker.waitForThread();
    worker.waitForThread();
    EXPECT_FALSE(worker.isThreadRunning());
}

TEST(ofThreadTest, destructorStopsAndJoinsARunningThread) {
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    {
        auto worker = std::make_unique<NeverStoppedThread>(started, ended);
        worker->startThread();
        waitUntil([&] { return started.load(); });
    }
    EXPECT_TRUE(ended);
}

TEST(ofThreadTest, mutexExcludesTheWorkerWhileHeld) {
    CountingThread worker;
    worker.startThread();
    waitUntil([&] { return worker.passes > 0; });
    ASSERT_TRUE(worker.lock());
    int held = worker.guardedCounter;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(worker.guardedCounter, held);
    worker.unlock();
    waitUntil([&] {
        worker.lock();
        bool moved = worker.guardedCounter != held;
        worker.unlock();
        return moved;
    });
    worker.lock();
    EXPECT_NE(worker.guardedCounter, held);
    worker.unlock();
}

TEST(ofThreadTest, nonBlockingMutexTriesOnce) {
    OneShotThread worker;
    worker.startThread(false, false);
    worker.waitForThread();
    ASSERT_TRUE(worker.lock());
    std::atomic<bool> secondLock{true};
    std::thread other([&] { secondLock = worker.lock(); });
    other.join();
    EXPECT_FALSE(secondLock);
    worker.unlock();
}
