// ofFile on std::filesystem, error_code overloads only: no path throws.
// Must not include any GL, GLUT, OpenAL or GTK header.
#include "ofFileUtils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ofFile::ofFile() = default;

ofFile::ofFile(const std::string& path_, Mode, bool) : path(path_) {}

std::string ofFile::getAbsolutePath() const {
    if (path.empty()) return path;
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.string();
}

bool ofFile::exists() const {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
}
