// Entry point: one 1440 x 768 window titled "Musical Quorvane" running the application object.
#include <malloc.h>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
    // Software GL frames slow down badly when glibc trims the heap between them.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1440, 768, OF_WINDOW);
    ofSetWindowTitle("Musical Quorvane");
    ofRunApp(new testApp());
    return 0;
}
