/*
 * Keeps the window's drawing size matched to the canvas element's CSS box, and tells the page when
 * the first frame is shown. FitCanvas does nothing without a current GL window or a readable
 * element size, and resizes only on a difference, so it can be called repeatedly.
 */
#include "engine/platform/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace WebPage {

Size DrawingSize(double cssWidth, double cssHeight, double devicePixelRatio) {
    // A NaN or infinite ratio counts as 1. 800 CSS pixels at ratio 3 are drawn as 1600, at 0.5 as
    // 800.
    const double ratio = std::clamp(std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0, 1.0, kMaxPixelRatio);
    const auto side = [ratio](double css) {
        return std::isfinite(css) ? std::max(1, static_cast<int>(std::lround(css * ratio))) : 1;
    };
    return {side(cssWidth), side(cssHeight)};
}

void FitCanvas() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    double cssWidth = 0;
    double cssHeight = 0;
    if (!window || emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const Size wanted = DrawingSize(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // SDL sizes the canvas element itself and reports the change as a resize of the window.
    if (width != wanted.width || height != wanted.height) SDL_SetWindowSize(window, wanted.width, wanted.height);
}

void FirstFramePresented() {
    EM_ASM({
        if (Module.sandscanFirstFrame) Module.sandscanFirstFrame();
    });
}

}  // namespace WebPage
