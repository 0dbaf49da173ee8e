// Sleeping and the data root, on std::filesystem (error_code overloads only: no
// path, however odd, throws). Must not include any GL, GLUT, OpenAL or GTK header.
#include "ofUtils.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The folder the executable lies in, with a trailing '/', or "" when unknown.
std::string executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    std::string folder = exe.parent_path().string();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

struct DataRoot {
    std::mutex mutex;
    std::string folder;  // ends in '/', or is empty for the working directory
};

DataRoot& dataRoot() {
    // Never destroyed: resolving stays valid during the teardown of static objects.
    static DataRoot* root = [] {
        auto* r = new DataRoot;
        r->folder = executableFolder() + "data/";
        return r;
    }();
    return *root;
}

}  // namespace

void ofSleepMillis(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ofSetDataPathRoot(const std::string& root) {
    std::string folder;
    std::error_code ec;
    if (!root.empty() && (root.back() == '/' || fs::is_directory(root, ec))) {
        folder = root.back() == '/' ? root : root + "/";
    } else {
        std::string::size_type slash = root.rfind('/');
        if (slash != std::string::npos) folder = root.substr(0, slash + 1);
    }
    DataRoot& data = dataRoot();
    std::lock_guard<std::mutex> lock(data.mutex);
    data.folder = folder;
}

std::string ofToDataPath(const std::string& path, bool makeAbsolute) {
    if (!path.empty() && path.front() == '/') return path;
    std::string joined;
    {
        DataRoot& data = dataRoot();
        std::lock_guard<std::mutex> lock(data.mutex);
        joined = data.folder + path;
    }
    if (!makeAbsolute || joined.empty() || joined.front() == '/') return joined;
    std::error_code ec;
    fs::path absolute = fs::absolute(joined, ec);
    return ec ? joined : absolute.string();
}
