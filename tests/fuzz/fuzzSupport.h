// Shared support of the libFuzzer targets: a per-process scratch folder in memory for the
// files the readers open, and a check that aborts (so libFuzzer records the input).
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace fuzz {

// /dev/shm/quorvane-fuzz-<pid> (the temp folder when /dev/shm is absent), made on first use
// and removed when the process exits normally; the same names serve every input.
inline const std::string& scratchFolder() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string* folder = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path root = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = root / ("quorvane-fuzz-" + std::to_string(getpid()));
        fs::create_directories(path, ec);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return new std::string(path.string());
    }();
    return *folder;
}

inline std::string scratchPath(const char* name) {
    return scratchFolder() + "/" + name;
}

// Replaces the scratch file name with the given bytes and returns its path.
inline std::string writeScratchFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = scratchPath(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    if (size > 0) FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
    return path;
}

// The scratch file's path after making sure no file of that name exists.
inline std::string missingScratchFile(const char* name) {
    std::string path = scratchPath(name);
    std::remove(path.c_str());
    return path;
}

}  // namespace fuzz
