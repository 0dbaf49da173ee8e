// ofFile on std::filesystem, error_code overloads only: no path throws. Opening
// for reading on POSIX calls.
// Must not include any GL, GLUT, OpenAL or GTK header.
#include "ofFileUtils.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int ofOpenRegularFile(const std::string& path, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return -1;
    };
    // A first look by name spares devices the side effects of an open.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    // O_NONBLOCK: a pipe put in its place meanwhile opens at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
