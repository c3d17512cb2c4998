#pragma once

// OpenGL 3.3 core through libepoxy on the desktop; OpenGL ES 3.0 (WebGL 2) in a browser, which
// has the same calls the window makes.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
