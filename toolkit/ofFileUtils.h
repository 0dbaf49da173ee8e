// A named file: its absolute path and whether it exists. Opens no stream (the app
// only asks for the path). Must not include any GL, GLUT, OpenAL or GTK header.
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
