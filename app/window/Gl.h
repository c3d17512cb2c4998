#pragma once

// OpenGL 3.3 core through libepoxy on the desktop; in a browser, OpenGL ES 3.0 (WebGL 2) through
// the web build's own <epoxy/gl.h> (cmake/web), which has the same calls the window makes.
#include <epoxy/gl.h>
