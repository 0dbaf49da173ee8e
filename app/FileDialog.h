// The piece dialog: a modal chooser of one existing text file.
#pragma once

#include <string>

class FileDialog {
public:
    // filter: pairs of NUL-terminated strings (description, pattern) closed by one more NUL.
    // owner: the owning window, or null. Returns the chosen file's full path, or "".
    std::string openFile(const char* filter, void* owner);
};
