#pragma once

// The browser build's libepoxy (preset web; cmake/Web.cmake puts this folder first): a browser's
// WebGL 2 is OpenGL ES 3.0 with its calls already linked, so there is nothing to load. Beside the
// ES 3.0 header, the few calls of libepoxy and of desktop OpenGL the window makes. The version is
// ES 3.0's and no desktop extension is there, so the GPU timer queries stay off as on a desktop
// driver without them; the two query calls only compile.
#include <GLES3/gl3.h>

#include <cstring>

#ifndef GL_TIME_ELAPSED
#define GL_TIME_ELAPSED 0x88BF
#endif

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }

inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* have = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (have && std::strcmp(have, name) == 0) return true;
    }
    return false;
}

inline void glGetQueryObjectiv(GLuint id, GLenum pname, GLint* params) {
    GLuint value = 0;
    glGetQueryObjectuiv(id, pname, &value);
    *params = static_cast<GLint>(value);
}

inline void glGetQueryObjectui64v(GLuint id, GLenum pname, GLuint64* params) {
    GLuint value = 0;
    glGetQueryObjectuiv(id, pname, &value);
    *params = value;
}
