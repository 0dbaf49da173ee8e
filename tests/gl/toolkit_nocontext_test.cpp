// The toolkit before any window exists (file-level objects, early calls): nothing touches
// GL, loads fail with a log line, and drawing does nothing instead of crashing.
#include <gtest/gtest.h>

#include "ofEasyCam.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMesh.h"
#include "ofShader.h"
#include "ofTrueTypeFont.h"
#include "ofVbo.h"

namespace {
// Joins the build-time QUORVANE_DATA_DIR and the name with a slash, so each load below reaches a
// real file and can fail only because no context exists.
std::string dataFile(const std::string& name) { return std::string(QUORVANE_DATA_DIR) + "/" + name; }
}  // namespace

TEST(NoContext, LoadsFailAndDrawingDoesNothing) {
    // The failed loads are expected to log, so stderr is captured to keep that noise out of the
    // test output; the captured text is thrown away at the end.
    testing::internal::CaptureStderr();
    ofImage image;
    EXPECT_FALSE(image.loadImage(dataFile("dot.png")));
    image.draw(0, 0, 10, 10);
    ofTexture texture;
    EXPECT_FALSE(ofLoadImage(texture, dataFile("dot.png")));
    texture.bind();
    texture.unbind();
    ofTrueTypeFont font;
    EXPECT_FALSE(font.loadFont(dataFile("verdana.ttf"), 12));
    font.drawString("A1", 0, 0);
    ofShader shader;
    EXPECT_FALSE(shader.load(dataFile("shader.vert"), dataFile("shader.frag")));
    shader.begin();
    shader.end();
    ofFbo fbo;
    // Allocating without a context leaves the buffer unallocated, and reading it back then yields
    // no bytes.
    fbo.allocate(10, 10);
    EXPECT_FALSE(fbo.isAllocated());
    fbo.begin();
    fbo.end();
    fbo.draw(0, 0);
    EXPECT_TRUE(fbo.readPixelsRGBA().empty());
    ofVbo vbo;
    const ofVec3f point(1, 2, 3);
    vbo.setVertexData(&point, 1, OF_GL_DYNAMIC_DRAW);
    vbo.draw(OF_PRIMITIVE_POINTS, 0, 1);
    ofMesh mesh;
    mesh.addVertex(point);
    mesh.draw();
    ofEasyCam camera;
    camera.begin();
    camera.end();
    ofEnableAlphaBlending();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofEnableSmoothing();
    ofLine(0, 0, 1, 1);
    ofRect(0, 0, 1, 1);
    ofCircle(0, 0, 1);
    ofEnablePointSprites();
    ofDisablePointSprites();
    ofDisableSmoothing();
    testing::internal::GetCapturedStderr();
}

// Nothing in this file calls ofSetupOpenGL, so every call above runs with no window and no
// context.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
