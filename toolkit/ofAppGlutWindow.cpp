// The GLUT window back end's marker object; the window and its loop are in ofAppRunner.cpp.
#include "ofAppGlutWindow.h"

ofAppGlutWindow::ofAppGlutWindow() = default;
ofAppGlutWindow::~ofAppGlutWindow() = default;
