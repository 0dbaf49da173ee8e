// Toolkit logging: ofLogNotice/Warning/Error("module") << text;
// Messages go to standard error as "[level] module: text".
// Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <sstream>
#include <string>

enum ofLogLevel { OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR };

class ofLog {
public:
    ofLog(ofLogLevel logLevel, const std::string& moduleName);
    ~ofLog();
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    template <class T>
    ofLog& operator<<(const T& value) {
        message << value;
        return *this;
    }

private:
    ofLogLevel level;
    std::string module;
    std::ostringstream message;
};

struct ofLogNotice : ofLog {
    explicit ofLogNotice(const std::string& moduleName = "") : ofLog(OF_LOG_NOTICE, moduleName) {}
};
struct ofLogWarning : ofLog {
    explicit ofLogWarning(const std::string& moduleName = "") : ofLog(OF_LOG_WARNING, moduleName) {}
};
struct ofLogError : ofLog {
    explicit ofLogError(const std::string& moduleName = "") : ofLog(OF_LOG_ERROR, moduleName) {}
};
