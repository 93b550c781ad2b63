#pragma once
// The GL entry points: libepoxy's loader on the desktop, the browser's WebGL 2 (OpenGL ES
// 3.0) as emscripten gives it. The renderer speaks only what both have.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
