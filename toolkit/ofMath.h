// Small numeric helpers of the toolkit.
// Pure maths: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

// Linear map of value from [inputMin, inputMax] to [outputMin, outputMax].
// An empty input range (|max - min| < FLT_EPSILON) gives outputMin and logs a
// divide-by-zero warning.
float ofMap(float value, float inputMin, float inputMax, float outputMin, float outputMax,
            bool clamp = false);
