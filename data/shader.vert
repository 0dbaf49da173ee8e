// Point sprites of the note view: the point size comes in the normal, the colour per vertex.
#version 120

void main() {
    gl_PointSize = gl_Normal.x;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
