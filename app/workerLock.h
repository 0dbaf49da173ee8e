// Holds the worker thread's mutex for the lifetime of a scope.
#pragma once

#include "ofThread.h"

class WorkerLock {
public:
    explicit WorkerLock(ofThread& thread) : owner(thread) { owner.lock(); }
    ~WorkerLock() { owner.unlock(); }
    WorkerLock(const WorkerLock&) = delete;
    WorkerLock& operator=(const WorkerLock&) = delete;

private:
    ofThread& owner;
};
