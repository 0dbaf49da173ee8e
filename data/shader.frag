// Point sprites of the note view: the point texture (unit 0) shaped and tinted by the vertex colour.
#version 120

uniform sampler2D tex;

void main() {
    gl_FragColor = texture2D(tex, gl_PointCoord) * gl_Color;
}
