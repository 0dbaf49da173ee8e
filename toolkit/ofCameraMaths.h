// Perspective camera maths: view and projection matrices and world-to-screen projection.
// Pure maths shared by the camera's GL set-up and the display-free tests; must not include
// any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cmath>

#include "ofPoint.h"

// Column-major 4x4 matrix, the layout glLoadMatrixd takes.
struct ofCameraMatrix {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

constexpr double ofCameraFovYDegrees = 60.0;

// Distance at which one world unit at the target plane is one pixel for a viewport
// of the given height: (H/2) / tan(fov/2). Near and far planes are a tenth and ten times it.
inline double ofCameraViewDistance(double viewportH) {
    const double halfFov = ofCameraFovYDegrees * 0.5 * 3.14159265358979323846 / 180.0;
    return (viewportH * 0.5) / std::tan(halfFov);
}

// Perspective projection with a 60 degree vertical field of view; a viewport without
// area is taken as 1 x 1 so the matrix stays finite.
inline ofCameraMatrix ofCameraProjectionMatrix(double viewportW, double viewportH) {
    if (!(viewportW > 0)) viewportW = 1;
    if (!(viewportH > 0)) viewportH = 1;
    const double dist = ofCameraViewDistance(viewportH);
    const double nearZ = dist / 10.0, farZ = dist * 10.0;
    const double f = 1.0 / std::tan(ofCameraFovYDegrees * 0.5 * 3.14159265358979323846 / 180.0);
    ofCameraMatrix p;
    for (double& v : p.m) v = 0;
    p.m[0] = f / (viewportW / viewportH);
    p.m[5] = f;
    p.m[10] = (farZ + nearZ) / (nearZ - farZ);
    p.m[11] = -1;
    p.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return p;
}

// View matrix looking from eye toward target with +y up. When eye and target coincide
// the camera looks along -z; when the view is vertical, +z stands in for up.
inline ofCameraMatrix ofCameraViewMatrix(const ofVec3f& eye, const ofVec3f& target) {
    double fx = double(target.x) - eye.x, fy = double(target.y) - eye.y, fz = double(target.z) - eye.z;
    double len = std::sqrt(fx * fx + fy * fy + fz * fz);
    if (!(len > 0)) { fx = 0; fy = 0; fz = -1; len = 1; }
    fx /= len; fy /= len; fz /= len;
    double ux = 0, uy = 1, uz = 0;
    if (std::fabs(fy) > 0.999999) { uy = 0; uz = 1; }
    // side = forward x up
    double sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    const double slen = std::sqrt(sx * sx + sy * sy + sz * sz);
    sx /= slen; sy /= slen; sz /= slen;
    // true up = side x forward
    const double tx = sy * fz - sz * fy, ty = sz * fx - sx * fz, tz = sx * fy - sy * fx;
    ofCameraMatrix v;
    v.m[0] = sx; v.m[4] = sy; v.m[8] = sz;
    v.m[1] = tx; v.m[5] = ty; v.m[9] = tz;
    v.m[2] = -fx; v.m[6] = -fy; v.m[10] = -fz;
    v.m[3] = 0; v.m[7] = 0; v.m[11] = 0;
    v.m[12] = -(sx * eye.x + sy * eye.y + sz * eye.z);
    v.m[13] = -(tx * eye.x + ty * eye.y + tz * eye.z);
    v.m[14] = (fx * eye.x + fy * eye.y + fz * eye.z);
    v.m[15] = 1;
    return v;
}

// Screen pixels (x from the left, y from the top) and NDC depth (-1 near, 1 far) of a world
// point seen by the camera at eye looking at target, for a viewport of the given size.
// A point in the camera's own plane (clip w = 0) has no projection and yields (0, 0, 0).
inline ofVec3f ofCameraWorldToScreen(const ofVec3f& world, const ofVec3f& eye, const ofVec3f& target,
                                     double viewportW, double viewportH) {
    const ofCameraMatrix v = ofCameraViewMatrix(eye, target);
    const ofCameraMatrix p = ofCameraProjectionMatrix(viewportW, viewportH);
    double e[4], c[4];
    const double in[4] = {world.x, world.y, world.z, 1.0};
    for (int r = 0; r < 4; ++r) e[r] = v.m[r] * in[0] + v.m[4 + r] * in[1] + v.m[8 + r] * in[2] + v.m[12 + r] * in[3];
    for (int r = 0; r < 4; ++r) c[r] = p.m[r] * e[0] + p.m[4 + r] * e[1] + p.m[8 + r] * e[2] + p.m[12 + r] * e[3];
    if (c[3] == 0) return {0, 0, 0};
    const double nx = c[0] / c[3], ny = c[1] / c[3], nz = c[2] / c[3];
    return {static_cast<float>((nx + 1) * 0.5 * viewportW), static_cast<float>((1 - ny) * 0.5 * viewportH),
            static_cast<float>(nz)};
}
