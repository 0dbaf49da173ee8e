// The application base's out-of-line destructor (anchors its vtable).
#include "ofBaseApp.h"

ofBaseApp::~ofBaseApp() = default;
