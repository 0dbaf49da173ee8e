// Camera projection maths without a display: where world points land on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "ofEasyCam.h"

namespace {

// The camera is returned by value with its target node already moved, so each test gets an
// independent camera.
ofEasyCam cameraAt(const ofVec3f& position, const ofVec3f& target) {
    ofEasyCam cam;
    cam.setPosition(position);
    cam.getTarget().setPosition(target);
    return cam;
}

}  // namespace

// A camera 1205 units out on z looking at the origin puts the origin at half of 1440 by 768, that
// is (720, 384), with a depth strictly inside -1 to 1.
TEST(CameraProjection, OriginLandsAtTheViewportCentre) {
    const ofEasyCam cam = cameraAt({0, 0, 1205}, {0, 0, 0});
    const ofVec3f s = cam.worldToScreen({0, 0, 0}, 1440, 768);
    EXPECT_NEAR(s.x, 720, 1e-3);
    EXPECT_NEAR(s.y, 384, 1e-3);
    EXPECT_GT(s.z, -1);
    EXPECT_LT(s.z, 1);
}

TEST(CameraProjection, HundredUnitsAtTheTargetPlaneAreAbout55Pixels) {
    const ofEasyCam cam = cameraAt({0, 0, 1205}, {0, 0, 0});
    const ofVec3f o = cam.worldToScreen({0, 0, 0}, 1440, 768);
    const ofVec3f right = cam.worldToScreen({100, 0, 0}, 1440, 768);
    const ofVec3f up = cam.worldToScreen({0, 100, 0}, 1440, 768);
    // (768 / 2) / (tan 30 deg * 1205) pixels per unit.
    const double expected = 384.0 / (std::tan(3.14159265358979 / 6) * 1205.0) * 100.0;
    // tan 30 deg times 1205 is about 695.7, and 384 / 695.7 is about 0.552 pixels per unit, so 100
    // units give about 55.2 pixels; the next check pins that number itself.
    EXPECT_NEAR(right.x - o.x, expected, 1e-3);
    EXPECT_NEAR(right.x - o.x, 55.2, 0.05);
    EXPECT_NEAR(o.y - up.y, expected, 1e-3);  // up in the world is up on screen
    // A step along world x must leave the screen row unchanged.
    EXPECT_NEAR(right.y, o.y, 1e-3);
}

// Eleven points from world y 500 down to -500 in steps of 100; each must land on a larger screen y
// than the one before, the first being compared with -1e9.
TEST(CameraProjection, ScreenYGrowsDownwardForDecreasingWorldY) {
    const ofEasyCam cam = cameraAt({0, 0, 1205}, {0, 0, 0});
    float previous = -1e9f;
    for (float y = 500; y >= -500; y -= 100) {
        const float sy = cam.worldToScreen({0, y, 0}, 1440, 768).y;
        EXPECT_GT(sy, previous) << "world y " << y;
        previous = sy;
    }
}

// World z runs from 1000 (205 units before the camera) to -4000 (5205 units away); depth must rise
// strictly, starting above -1, and stay below 1.
TEST(CameraProjection, DepthStaysInsideTheClipRangeAndGrowsWithDistance) {
    const ofEasyCam cam = cameraAt({0, 0, 1205}, {0, 0, 0});
    float previous = -1;
    for (float z : {1000.f, 500.f, 0.f, -1000.f, -4000.f}) {
        const float depth = cam.worldToScreen({0, 0, z}, 1440, 768).z;
        EXPECT_GT(depth, previous) << "world z " << z;
        EXPECT_LT(depth, 1) << "world z " << z;
        previous = depth;
    }
}

TEST(CameraProjection, FollowsTheCameraAlongX) {
    // Camera and target moved together along x: the point straight ahead stays at the centre
    // and a point 300 units to the right of it stands right of the centre.
    const ofEasyCam cam = cameraAt({-300, 0, 1205}, {-300, 0, 0});
    EXPECT_NEAR(cam.worldToScreen({-300, 0, 0}, 1440, 768).x, 720, 1e-3);
    // At 0.552 pixels per unit, 300 units come to about 165.6 pixels, so the point must lie beyond
    // column 885.
    EXPECT_GT(cam.worldToScreen({0, 0, 0}, 1440, 768).x, 720 + 165);
}

TEST(CameraProjection, ProjectionScalesWithTheViewport) {
    // The view distance follows the viewport height, so pixels per unit scale with it.
    const ofEasyCam cam = cameraAt({0, 0, 1205}, {0, 0, 0});
    // Halving the viewport halves the pixels per unit: about 27.6 here against 55.2 at full size.
    const float small = cam.worldToScreen({100, 0, 0}, 720, 384).x - 360;
    const float large = cam.worldToScreen({100, 0, 0}, 1440, 768).x - 720;
    EXPECT_NEAR(large, 2 * small, 1e-3);
}

// Only finiteness is required for these cases, not any particular screen position.
TEST(CameraProjection, DegenerateInputsGiveFiniteResults) {
    struct Case {
        const char* what;
        ofVec3f eye, target, world;
        float w, h;
    };
    const Case cases[] = {
        {"eye on the target", {0, 0, 0}, {0, 0, 0}, {10, 10, -100}, 1440, 768},
        {"looking straight down", {0, 500, 0}, {0, 0, 0}, {10, 0, 10}, 1440, 768},
        {"empty viewport", {0, 0, 1205}, {0, 0, 0}, {10, 10, 0}, 0, 0},
        {"point in the camera plane", {0, 0, 1205}, {0, 0, 0}, {10, 10, 1205}, 1440, 768},
    };
    for (const Case& c : cases) {
        const ofEasyCam cam = cameraAt(c.eye, c.target);
        const ofVec3f s = cam.worldToScreen(c.world, c.w, c.h);
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z)) << c.what;
    }
}

// Mouse input starts enabled, and setTarget must be readable back through the target node's
// position.
TEST(CameraState, PositionTargetAndMouseFlag) {
    ofEasyCam cam;
    EXPECT_TRUE(cam.getMouseInputEnabled());
    cam.disableMouseInput();
    EXPECT_FALSE(cam.getMouseInputEnabled());
    cam.setPosition({1, 2, 3});
    cam.setTarget({4, 5, 6});
    EXPECT_EQ(cam.getPosition(), ofVec3f(1, 2, 3));
    EXPECT_EQ(cam.getTarget().getPosition(), ofVec3f(4, 5, 6));
}
