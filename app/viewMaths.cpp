// Per-frame maths of the note view: the camera-follow step, the playhead easing and the
// playing-time text. No GL here.
#include "viewMaths.h"

#include <cmath>

void stepCamera(ofPoint& P, ofPoint& T, const ofPoint& F) {
    const float dx = P.x - F.x;
    const float divisor = std::fabs(dx) > 550 ? 8.f : 80.f;
    P.x = P.x - (P.x - F.x + 300) / divisor;
    T.x = T.x - (T.x - F.x + 300) / divisor;
}

float easePlayhead(float easedPlayheadX, float sx) {
    return easedPlayheadX - (easedPlayheadX - sx) / 5;
}

std::string playingTimeText(int milliseconds) {
    return minutesSecondsText(milliseconds / 1000);
}

std::string minutesSecondsText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds - 60 * minutes;
    std::string text = std::to_string(minutes) + ":";
    if (rest < 10) text += "0";
    return text + std::to_string(rest);
}
