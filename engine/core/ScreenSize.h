#pragma once
// The size of the screen in pixels: the window's drawable size, or the virtual screen of a headless run.
#include "engine/math/Math.h"

class ScreenSize {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    /// Width and height as a vector.
    static Vector2 Extent() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};
