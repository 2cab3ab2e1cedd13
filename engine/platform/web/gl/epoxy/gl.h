#pragma once
// The web build's OpenGL: WebGL 2 through emscripten's OpenGL ES 3.0 headers, under the name the backend includes.
#include <GLES3/gl3.h>
