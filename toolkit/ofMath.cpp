// Small numeric helpers of the toolkit.
#include "ofMath.h"

#include <cfloat>
#include <cmath>

#include "ofLog.h"

float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax, bool clamp) {
    if (std::fabs(inputMin - inputMax) < FLT_EPSILON) {
        ofLogWarning("ofMap") << "avoiding possible divide by zero, check inputMin and inputMax: "
                              << inputMin << " " << inputMax;
        return outputMin;
    }
    // Example: 5 in [0, 10] mapped to [100, 200] gives 5/10*100+100 = 150; without clamp, 15 gives
    // 250.
    float outVal = ((value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin);
    if (clamp) {
        // A reversed output range swaps which bound is the floor: mapping to [1, 0], results below
        // 0 become 0 and results above 1 become 1.
        if (outputMax < outputMin) {
            if (outVal < outputMax) outVal = outputMax;
            else if (outVal > outputMin) outVal = outputMin;
        } else {
            if (outVal > outputMax) outVal = outputMax;
            else if (outVal < outputMin) outVal = outputMin;
        }
    }
    return outVal;
}
