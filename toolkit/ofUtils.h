// Small utilities: sleeping and the data root that relative asset and piece
// names resolve against. Must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <string>

void ofSleepMillis(int ms);

// An absolute path comes back unchanged; a relative one is joined to the data root.
// At start the root is the folder "data/" beside the executable, whatever the
// working directory. makeAbsolute also makes a result absolute against the working
// directory (only matters when the root itself is relative).
std::string ofToDataPath(const std::string& path, bool makeAbsolute = false);

// root names a file (such as a piece description): relative names then resolve in
// that file's folder, taking the file name's place. A root ending in '/' or naming an
// existing folder is used as the folder itself.
void ofSetDataPathRoot(const std::string& root);
