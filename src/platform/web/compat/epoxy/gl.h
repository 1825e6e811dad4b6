// The browser build draws through WebGL2, which emscripten offers as OpenGL ES 3.0 with its own
// entry points; the engine's GL code includes <epoxy/gl.h> on the desktop and gets this instead.
#pragma once

#include <GLES3/gl3.h>
