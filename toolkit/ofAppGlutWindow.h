// The GLUT window back end handed to ofSetupOpenGL. The window itself lives in the run
// loop (ofAppRunner); this object only marks the back end. Must not include any GL, GLUT,
// OpenAL or GTK header.
#pragma once

class ofAppGlutWindow {
public:
    ofAppGlutWindow();
    ~ofAppGlutWindow();
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;
};
