#pragma once
// The page the game runs in (engine/platform/web/shell.html and page.js): its canvas and its hooks.

namespace WebPage {

/// Device pixels per CSS pixel at most: phones of ratio 3 draw at 2, which looks as sharp and costs less than half.
inline constexpr double kMaxPixelRatio = 2.0;

/// The drawing size for a canvas of `cssWidth` x `cssHeight` CSS pixels on a screen of `devicePixelRatio`:
/// the ratio capped at kMaxPixelRatio (and at least 1), each side rounded and at least one pixel.
struct Size {
    int width = 1;
    int height = 1;
};
Size DrawingSize(double cssWidth, double cssHeight, double devicePixelRatio);

/// Sizes the window's canvas to its CSS box at the capped pixel ratio when either has changed.
void FitCanvas();
/// Tells the page the first frame is on the canvas: it hides the loading bar and notes the time.
void FirstFramePresented();

}  // namespace WebPage
