#pragma once

// OpenGL entry points for the desktop renderer. Only the OpenGL ES 3.0 subset is used, so a browser
// build can swap this header for <GLES3/gl3.h> without touching the renderer.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
