// Toolkit logging to standard error, one line per message, thread-safe.
#include "ofLog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex logMutex;
const char* levelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return "error";
        // OF_LOG_FATAL_ERROR and any value outside the enum both print as "fatal".
        default: return "fatal";
    }
}
}  // namespace

ofLog::ofLog(ofLogLevel logLevel, const std::string& moduleName) : level(logLevel), module(moduleName) {}

// The line is written when the temporary ofLog dies at the end of the statement holding its <<
// chain, so each message prints once; the mutex keeps lines from different threads from
// interleaving.
ofLog::~ofLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    std::string line = "[" + std::string(levelName(level)) + "] ";
    if (!module.empty()) line += module + ": ";
    line += message.str();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
