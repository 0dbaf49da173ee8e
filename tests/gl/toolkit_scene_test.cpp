// Text, shaders, vertex buffers, meshes and the camera, checked by reading pixels back.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "ofEasyCam.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofShader.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"
#include "ofVbo.h"
#include "toolkitGlTest.h"

namespace {

// Bounds are inclusive. The starting values lose to any real pixel under min/max, and right stays
// -1 only when no pixel was found, which is what empty() tests.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Bounding box of the pixels with alpha above zero.
Box inkBox(const std::vector<unsigned char>& pixels, int w, int h) {
    Box b;
    // A pixel counts as ink when its alpha is above zero, so the buffer must have been cleared to
    // alpha 0 beforehand.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixelAt(pixels, w, x, y).a > 0) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// Draws the text into a fresh 200×100 framebuffer cleared to transparent and returns its ink box;
// ink outside that area is clipped. When sample is given and ink exists, sample receives the most
// opaque pixel; otherwise it is left unchanged.
Box textBox(ofTrueTypeFont& font, const std::string& text, float x, float y, const ofColor& colour,
            Rgba* sample = nullptr) {
    ofFbo fbo;
    fbo.allocate(200, 100);
    fbo.begin();
    // Alpha 0 everywhere, so inkBox sees only the pixels the text wrote.
    ofClear(0, 0, 0, 0);
    ofEnableAlphaBlending();
    ofSetColor(colour);
    font.drawString(text, x, y);
    fbo.end();
    const std::vector<unsigned char> pixels = fbo.readPixelsRGBA();
    const Box b = inkBox(pixels, 200, 100);
    if (sample && !b.empty()) {
        // the most opaque pixel stands for the text's colour
        Rgba best{0, 0, 0, 0};
        for (int yy = b.top; yy <= b.bottom; ++yy)
            for (int xx = b.left; xx <= b.right; ++xx)
                if (pixelAt(pixels, 200, xx, yy).a > best.a) best = pixelAt(pixels, 200, xx, yy);
        *sample = best;
    }
    return b;
}

// The ofstream is a temporary, so it is flushed and closed at the end of the statement, before the
// path is returned.
std::string writeTempFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(Font, DrawsFromItsBaselineInTheCurrentColour) {
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(dataFile("verdana.ttf"), 12, true, false, false, 0.3f, 0));
    EXPECT_TRUE(font.isLoaded());
    EXPECT_EQ(font.getSize(), 12);
    Rgba colour{};
    // Red "HH" with its baseline at y = 40, starting at x = 20.
    const Box b = textBox(font, "HH", 20, 40, ofColor(255, 0, 0), &colour);
    ASSERT_FALSE(b.empty());
    // A bottom ink row of 39 means baseline row 40 itself stays empty. The next two checks put the
    // cap height between 8 and 16 pixels for size 12.
    EXPECT_EQ(b.bottom, 39) << "capitals sit on the baseline";
    EXPECT_GE(b.top, 40 - 16);
    EXPECT_LE(b.top, 40 - 8);
    EXPECT_GE(b.left, 20);
    EXPECT_LE(b.left, 23);
    EXPECT_GT(b.right, b.left + 10) << "two letters";
    // The most opaque pixel must be pure red, so the current colour is applied with no other
    // channel mixed in.
    EXPECT_EQ(colour.r, 255);
    EXPECT_EQ(colour.g + colour.b, 0);

    const Box descender = textBox(font, "g", 20, 40, ofColor(255, 255, 255));
    EXPECT_GT(descender.bottom, 40) << "a descender goes below the baseline";
    const Box twoLines = textBox(font, "H\nH", 20, 40, ofColor(255, 255, 255));
    // With the first baseline at 40, a bottom below 50 shows that the second H was set on a lower
    // line.
    EXPECT_GT(twoLines.bottom, 50) << "a new line starts lower";
}

// Labels drawn with blending off onto a white circle: only the letters change, never
// the boxes around them.
TEST(Font, WithBlendingOffOnlyTheLettersChange) {
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(dataFile("verdana.ttf"), 12));
    ofFbo fbo;
    fbo.allocate(100, 60);
    fbo.begin();
    ofClear(0, 0, 0, 0);
    // From here blending is off, so each written pixel replaces the one below it, alpha included.
    ofDisableBlendMode();
    ofSetColor(255, 255, 255);
    ofRect(0, 0, 100, 60);
    ofSetColor(0, 0, 0);
    font.drawString("A1", 20, 40);
    ofRect(90, 50, 5, 5);  // blending is still off afterwards: drawn as it is
    // Blend state is global and outlives this test, so alpha blending is turned back on.
    ofEnableAlphaBlending();
    fbo.end();
    const std::vector<unsigned char> pixels = fbo.readPixelsRGBA();
    int white = 0, dark = 0;
    // This window surrounds the text drawn at (20, 40). Every pixel must keep alpha 255, so
    // drawing the letters never leaves see-through pixels over the white.
    for (int y = 20; y < 42; ++y)
        for (int x = 18; x < 45; ++x) {
            const Rgba c = pixelAt(pixels, 100, x, y);
            EXPECT_EQ(c.a, 255) << x << ", " << y;
            // r == 255 counts untouched white and r < 64 counts letter pixels; anti-aliased edges
            // fall in neither count.
            if (c.r == 255) ++white;
            if (c.r < 64) ++dark;
        }
    EXPECT_GT(dark, 20) << "the letters are there";
    EXPECT_GT(white, dark) << "most of the text's box stays white";
    // The square drawn after the text at (90, 50) must be solid black, which shows drawString left
    // blending off and the current colour unchanged.
    EXPECT_EQ(pixelAt(pixels, 100, 92, 52).r, 0);
}

TEST(Font, SizesAndAliasing) {
    ofTrueTypeFont small, large, aliased;
    ASSERT_TRUE(small.loadFont(dataFile("verdana.ttf"), 12));
    ASSERT_TRUE(large.loadFont(dataFile("verdana.ttf"), 16));
    ASSERT_TRUE(aliased.loadFont(dataFile("verdana.ttf"), 12, false));
    const Box s = textBox(small, "H", 10, 50, ofColor(255, 255, 255));
    const Box l = textBox(large, "H", 10, 50, ofColor(255, 255, 255));
    // Compares the inclusive heights of "H": the size-16 font must draw it taller than the size-12
    // font.
    EXPECT_GT(l.bottom - l.top, s.bottom - s.top);
    const Box a = textBox(aliased, "H", 10, 50, ofColor(255, 255, 255));
    EXPECT_FALSE(a.empty());
}

// Every pixel that drawString changes lies in the string's box, and the ink reaches its edges.
TEST(Font, BoundingBoxHoldsTheDrawnText) {
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(dataFile("verdana.ttf"), 12));
    // Fractional origins check that the box and the drawn text round the same way.
    const float x = 20.3f, y = 40.6f;
    // Covers a plain pair, a bracket with digits, a descender, two lines, and a lone space that
    // draws nothing.
    for (const char* text : {"A1", "[1000", "g", "H\nHH", " "}) {
        const Box ink = textBox(font, text, x, y, ofColor(255, 255, 255));
        const ofRectangle box = font.getStringBoundingBox(text, x, y);
        // When there is no ink, as with the space, the box must have zero area.
        if (ink.empty()) {
            EXPECT_EQ(box.width * box.height, 0) << text;
            continue;
        }
        EXPECT_GE(static_cast<float>(ink.left), box.x) << text;
        EXPECT_GE(static_cast<float>(ink.top), box.y) << text;
        // Ink edges are inclusive while the rectangle's right and bottom are exclusive, hence the
        // +1. Ink in columns 21 to 30 needs box.x + box.width ≥ 31.
        EXPECT_LE(static_cast<float>(ink.right + 1), box.x + box.width) << text;
        EXPECT_LE(static_cast<float>(ink.bottom + 1), box.y + box.height) << text;
        // These four checks allow at most 2 pixels of slack per side, so the box must fit the ink
        // closely and not merely contain it.
        EXPECT_LE(static_cast<float>(ink.left), box.x + 2) << text;
        EXPECT_LE(static_cast<float>(ink.top), box.y + 2) << text;
        EXPECT_GE(static_cast<float>(ink.right + 1), box.x + box.width - 2) << text;
        EXPECT_GE(static_cast<float>(ink.bottom + 1), box.y + box.height - 2) << text;
    }
    ofTrueTypeFont unloaded;
    const ofRectangle none = unloaded.getStringBoundingBox("A1", x, y);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST(Font, MissingFileIsLoggedAndDrawsNothing) {
    ofTrueTypeFont font;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(font.loadFont(fixtureFile("no-such-font.ttf"), 12));
    const std::string log = testing::internal::GetCapturedStderr();
    // The failed load writes a line to stderr that includes the path it tried.
    EXPECT_NE(log.find("no-such-font.ttf"), std::string::npos) << log;
    EXPECT_FALSE(font.isLoaded());
    EXPECT_TRUE(textBox(font, "H", 10, 50, ofColor(255, 255, 255)).empty());
}

// Each case pairs stage files with the expected result and a piece of the log. A missing file only
// logs its path, and one compiled stage is enough to load. With no compiled stage the load fails.
TEST(Shader, LoadsWhenAtLeastOneStageCompiles) {
    // Writes a fragment stage of invalid GLSL to the test temp directory; it is removed at the end
    // of the test.
    const std::string broken = writeTempFile("broken.frag", "#version 120\nvoid main() { this is not glsl }\n");
    struct Case {
        const char* what;
        std::string vert, frag;
        bool loads;
        const char* logged;  // a part of the log, or "" for an empty log
    };
    const Case cases[] = {
        {"both stages", dataFile("shader.vert"), dataFile("shader.frag"), true, ""},
        {"fragment missing", dataFile("shader.vert"), fixtureFile("missing.frag"), true, "missing.frag"},
        {"vertex missing", fixtureFile("missing.vert"), dataFile("shader.frag"), true, "missing.vert"},
        {"both missing", fixtureFile("missing.vert"), fixtureFile("missing.frag"), false, "missing.frag"},
        {"broken and missing", fixtureFile("missing.vert"), broken, false, "failed to compile"},
    };
    for (const Case& c : cases) {
        ofShader shader;
        testing::internal::CaptureStderr();
        EXPECT_EQ(shader.load(c.vert, c.frag), c.loads) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shader.isLoaded(), c.loads) << c.what;
        // *c.logged is the first character, so an empty string requires the log to be completely
        // empty.
        if (*c.logged) EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        else EXPECT_EQ(log, "") << c.what;
    }
    // The loop uses only EXPECT, so this line is always reached and the temp file never outlives
    // the test.
    std::remove(broken.c_str());
}

TEST(Shader, BeginWithoutLoadingLogsAndDoesNothing) {
    ofShader shader;
    testing::internal::CaptureStderr();
    shader.begin();
    shader.end();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("begin(): couldn't begin, shader not loaded"), std::string::npos) << log;
}

// Draws textured point sprites through the shader and the camera into a 400×300 framebuffer, then
// checks where the dots land and how large they are.
class PointSprites : public ::testing::Test {
protected:
    static constexpr int w = 400, h = 300;
    void SetUp() override {
        // Must come before the image load, because it only affects textures created after it.
        ofDisableArbTex();
        ASSERT_TRUE(ofLoadImage(dot, dataFile("dot.png")));
        ASSERT_TRUE(shader.load(dataFile("shader.vert"), dataFile("shader.frag")));
        // Places the camera 1205 units up the z axis, aimed at the origin. Mouse input is off so
        // nothing moves it between draws.
        camera.setPosition({0, 0, 1205});
        camera.getTarget().setPosition({0, 0, 0});
        camera.disableMouseInput();
        fbo.allocate(w, h);
    }
    // Draws with the note view's settings and returns the pixels.
    template <class DrawPoints>
    std::vector<unsigned char> render(DrawPoints drawPoints) {
        fbo.begin();
        ofClear(0, 0, 0, 0);
        // Turns off depth writes and turns on additive blending so overlapping sprites add up
        // instead of hiding each other. Both settings are restored before the framebuffer ends.
        ofSetDepthWrite(false);
        ofSetColor(255, 100, 90);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofEnablePointSprites();
        ofEnableProgramPointSize();
        shader.begin();
        camera.begin();
        dot.bind();
        drawPoints();
        ofDisablePointSprites();
        dot.unbind();
        camera.end();
        shader.end();
        ofSetDepthWrite(true);
        ofEnableAlphaBlending();
        fbo.end();
        return fbo.readPixelsRGBA();
    }
    // Intensity-weighted centre of the ink within 12 pixels of (x, y).
    static ofVec3f inkCentre(const std::vector<unsigned char>& pixels, float x, float y) {
        double sum = 0, sx = 0, sy = 0;
        for (int py = static_cast<int>(y) - 12; py <= static_cast<int>(y) + 12; ++py)
            for (int px = static_cast<int>(x) - 12; px <= static_cast<int>(x) + 12; ++px) {
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                const double v = pixelAt(pixels, w, px, py).r;
                sum += v;
                sx += v * (px + 0.5);
                sy += v * (py + 0.5);
            }
        if (sum == 0) return {-1000, -1000, 0};
        return {static_cast<float>(sx / sum), static_cast<float>(sy / sum), static_cast<float>(sum)};
    }
    void expectPointsWhereProjected(const std::vector<unsigned char>& pixels, const std::vector<ofVec3f>& world) {
        for (const ofVec3f& p : world) {
            // Projects with the framebuffer's size, not the window's, because the drawing goes
            // into the 400×300 framebuffer.
            const ofVec3f s = camera.worldToScreen(p, w, h);
            const ofVec3f c = inkCentre(pixels, s.x, s.y);
            EXPECT_NEAR(c.x, s.x, 1.0) << "world (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_NEAR(c.y, s.y, 1.0) << "world (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }
    // Two points lie off the z = 0 plane, one toward the camera and one away from it, so
    // perspective changes where they project.
    const std::vector<ofVec3f> positions{{0, 0, 0}, {300, 200, 0}, {-500, -300, 0}, {200, -150, 400}, {-600, 400, -300}};
    ofTexture dot;
    ofShader shader;
    ofEasyCam camera;
    ofFbo fbo;
};

TEST_F(PointSprites, VertexBufferPointsLandWhereTheCameraProjectsThem) {
    ofVbo vbo;
    const std::vector<ofVec3f> sizes(positions.size(), ofVec3f(9, 9, 9));
    const std::vector<ofFloatColor> colours(positions.size(), ofFloatColor(1, 1, 1, 1));
    const int n = static_cast<int>(positions.size());
    vbo.setVertexData(positions.data(), n, OF_GL_DYNAMIC_DRAW);
    vbo.setNormalData(sizes.data(), n, OF_GL_DYNAMIC_DRAW);
    vbo.setColorData(colours.data(), n, OF_GL_DYNAMIC_DRAW);
    // The count asks for 10 more vertices than the 5 stored. The stored points must still land
    // within 1 pixel of their projection.
    expectPointsWhereProjected(render([&] { vbo.draw(OF_PRIMITIVE_POINTS, 0, n + 10); }), positions);
}

TEST_F(PointSprites, SizeComesFromTheNormal) {
    ofVbo vbo;
    const std::vector<ofVec3f> one{{0, 0, 0}};
    const std::vector<ofFloatColor> white{ofFloatColor(1, 1, 1, 1)};
    // Re-uploads one vertex with the given size in its normal and returns the inclusive ink width,
    // or 0 when nothing is drawn.
    auto inkWidth = [&](float size) {
        const std::vector<ofVec3f> sizes{{size, size, size}};
        vbo.setVertexData(one.data(), 1, OF_GL_DYNAMIC_DRAW);
        vbo.setNormalData(sizes.data(), 1, OF_GL_DYNAMIC_DRAW);
        vbo.setColorData(white.data(), 1, OF_GL_DYNAMIC_DRAW);
        const Box b = inkBox(render([&] { vbo.draw(OF_PRIMITIVE_POINTS, 0, 1); }), w, h);
        return b.empty() ? 0 : b.right - b.left + 1;
    };
    // A size of 8 must give a width of 4 to 8 pixels, and a size of 24 must give 16 to 24, so the
    // width follows the normal.
    const int small = inkWidth(8), large = inkWidth(24);
    EXPECT_GE(small, 4);
    EXPECT_LE(small, 8);
    EXPECT_GE(large, 16);
    EXPECT_LE(large, 24);
}

TEST_F(PointSprites, MeshPointsLandWhereTheCameraProjectsThem) {
    ofMesh mesh;
    // Uses the same points, sizes and colours as the buffer test, drawn through a mesh in points
    // mode.
    mesh.setMode(OF_PRIMITIVE_POINTS);
    for (const ofVec3f& p : positions) {
        mesh.addVertex(p);
        mesh.addColor(ofFloatColor(1, 1, 1, 1));
        mesh.addNormal({9, 9, 9});
    }
    expectPointsWhereProjected(render([&] { mesh.draw(); }), positions);
}

TEST_F(PointSprites, EmptyOrShortBuffersDrawOnlyWhatTheyHold) {
    ofVbo empty;
    ofMesh lopsided;  // more vertices than colours: drawn in the current colour
    lopsided.setMode(OF_PRIMITIVE_POINTS);
    lopsided.addVertex({0, 0, 0});
    lopsided.addVertex({300, 200, 0});
    lopsided.addNormal({9, 9, 9});
    lopsided.addNormal({9, 9, 9});
    lopsided.addColor(ofFloatColor(0, 0, 1, 1));
    ofVbo shortColours;
    const std::vector<ofFloatColor> oneColour{ofFloatColor(1, 1, 1, 1)};
    const std::vector<ofVec3f> sizes(positions.size(), ofVec3f(9, 9, 9));
    shortColours.setVertexData(positions.data(), static_cast<int>(positions.size()), OF_GL_DYNAMIC_DRAW);
    shortColours.setNormalData(sizes.data(), static_cast<int>(sizes.size()), OF_GL_DYNAMIC_DRAW);
    shortColours.setColorData(oneColour.data(), 1, OF_GL_DYNAMIC_DRAW);
    // Draws in one pass an empty buffer with a count of 100, a 5-vertex buffer with one colour
    // drawn past its end and from a negative start, and the lopsided mesh.
    const std::vector<unsigned char> pixels = render([&] {
        empty.draw(OF_PRIMITIVE_POINTS, 0, 100);
        shortColours.draw(OF_PRIMITIVE_POINTS, 0, 100);
        shortColours.draw(OF_PRIMITIVE_POINTS, -5, 2);
        lopsided.draw();
    });
    const ofVec3f first = camera.worldToScreen(positions[0], w, h);
    const ofVec3f second = camera.worldToScreen(positions[1], w, h);
    EXPECT_GT(pixelAt(pixels, w, static_cast<int>(first.x), static_cast<int>(first.y)).r, 0);
    EXPECT_GT(pixelAt(pixels, w, static_cast<int>(second.x), static_cast<int>(second.y)).r, 0)
        << "the mesh's second vertex in the current colour";
}

// worldToScreen without a size must match the call given testWindowW × testWindowH, so the default
// projection uses the window's size.
TEST(Camera, WindowProjectionUsesTheWindowSize) {
    ofEasyCam camera;
    camera.setPosition({0, 0, 1205});
    const ofVec3f p(120, -40, 10);
    const ofVec3f a = camera.worldToScreen(p);
    const ofVec3f b = camera.worldToScreen(p, testWindowW, testWindowH);
    EXPECT_EQ(a, b);
}
