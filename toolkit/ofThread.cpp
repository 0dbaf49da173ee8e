// The worker-thread base on std::thread and std::mutex.
// Must not include any GL, GLUT, OpenAL or GTK header.
#include "ofThread.h"

#include <chrono>
#include <exception>

#include "ofLog.h"

ofThread::ofThread() = default;

ofThread::~ofThread() {
    running = false;
    std::lock_guard<std::mutex> guard(controlMutex);
    join();
}

void ofThread::startThread(bool mutexBlocks_, bool verbose_) {
    std::lock_guard<std::mutex> guard(controlMutex);
    if (running) {
        if (verbose) ofLogWarning("ofThread") << "startThread(): thread already running";
        return;
    }
    join();
    mutexBlocks = mutexBlocks_;
    verbose = verbose_;
    running = true;
    thread = std::thread(&ofThread::run, this);
    if (verbose) ofLogNotice("ofThread") << "thread started";
}

void ofThread::stopThread() { running = false; }

void ofThread::waitForThread(bool stop) {
    if (stop) running = false;
    if (isCurrentThread()) {
        ofLogError("ofThread") << "waitForThread(): called from the thread itself, not joined";
        return;
    }
    std::lock_guard<std::mutex> guard(controlMutex);
    join();
}

bool ofThread::isThreadRunning() const { return running; }

bool ofThread::lock() {
    if (mutexBlocks) {
        mutex.lock();
        return true;
    }
    return mutex.try_lock();
}

void ofThread::unlock() { mutex.unlock(); }

void ofThread::sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ofThread::run() {
    try {
        threadedFunction();
    } catch (const std::exception& e) {
        ofLogError("ofThread") << "threadedFunction() ended with an exception: " << e.what();
    } catch (...) {
        ofLogError("ofThread") << "threadedFunction() ended with an exception";
    }
    running = false;
}

bool ofThread::isCurrentThread() const { return thread.get_id() == std::this_thread::get_id(); }

// Joining from the worker itself would deadlock (a derived object deleted by its own
// worker): detach instead, the body is on its way out.
void ofThread::join() {
    if (!thread.joinable()) return;
    if (isCurrentThread()) {
        thread.detach();
        return;
    }
    thread.join();
    if (verbose) ofLogNotice("ofThread") << "thread stopped";
}
