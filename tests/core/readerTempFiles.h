// Temporary folders and files for the reader tests; removed when the test ends.
// Must not include any GL header.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class ReaderTempDir {
public:
    ReaderTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-readers-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
    }
    ~ReaderTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ReaderTempDir(const ReaderTempDir&) = delete;
    ReaderTempDir& operator=(const ReaderTempDir&) = delete;

    // Writes bytes exactly as given (binary) and returns the file's path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};
