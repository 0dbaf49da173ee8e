// A named file: its absolute path and whether it exists; and the one way the readers
// open a file by name. Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

class ofFile {
public:
    enum Mode { ReadOnly, WriteOnly, ReadWrite };

    ofFile();
    // The path is taken as given (relative to the working directory), not through
    // the data root.
    ofFile(const std::string& path, Mode mode = ReadOnly, bool binary = false);

    // Never throws: an odd path that cannot be made absolute comes back as given.
    std::string getAbsolutePath() const;
    bool exists() const;

private:
    std::string path;
};

// Opens path for reading (close-on-exec) when it names a regular file, symlinks followed,
// and returns the descriptor; the caller closes it. Anything else (a missing file, a
// device, a pipe, a socket, a folder) gives -1 and, when why is given, the reason. Never
// blocks: the type is checked on the descriptor itself, opened without waiting for a
// writer, so nothing can be swapped in between the check and the reading.
int ofOpenRegularFile(const std::string& path, std::string* why = nullptr);
