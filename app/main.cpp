// Entry point: one 1440 x 768 window titled "Musical Quorvane" running the application object.
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    ofSetWindowTitle("Musical Quorvane");
    ofRunApp(new testApp());
    return 0;
}
