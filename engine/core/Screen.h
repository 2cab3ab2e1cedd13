#pragma once
// The size of the screen in pixels: the window's drawable size, or the virtual screen of a headless run.

class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};
