// The worker-thread base: one std::thread running threadedFunction(), a running
// flag and the worker's mutex. Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

class ofThread {
public:
    ofThread();
    // Stops and joins a thread that is still running. A derived class whose
    // threadedFunction uses its own members should waitForThread() in its own
    // destructor, before those members go.
    virtual ~ofThread();
    ofThread(const ofThread&) = delete;
    ofThread& operator=(const ofThread&) = delete;

    // Does nothing while the thread runs; after a stop it first joins the old thread.
    // mutexBlocks false makes lock() a try-lock.
    void startThread(bool mutexBlocks = true, bool verbose = false);
    void stopThread();
    // Called from outside the worker: clears the flag (when stop) and joins.
    void waitForThread(bool stop = true);
    bool isThreadRunning() const;

    bool lock();
    void unlock();
    void sleep(int milliseconds);

protected:
    virtual void threadedFunction() = 0;

private:
    void run();
    void join();
    bool isCurrentThread() const;

    std::thread thread;
    std::mutex mutex;
    std::mutex controlMutex;  // serialises start, wait and the destructor
    std::atomic<bool> running{false};
    std::atomic<bool> mutexBlocks{true};
    bool verbose = false;
};
