// Mapping of the toolkit's primitive modes to GL draw modes, shared by the mesh and the vertex
// buffer. Toolkit-internal; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

namespace ofGLInternal {
// The GL mode of an ofPrimitiveMode value, or -1 for a value that is none.
int glPrimitiveMode(int mode);
}  // namespace ofGLInternal
