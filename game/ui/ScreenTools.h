#pragma once
// Conversions between world space, screen pixels and canvas positions (canvas units from the
// rectangle's pivot).
#include "engine/math/Math.h"

class Camera;
class RectTransform;

class ScreenTools {
public:
    /// The canvas position on `canvasRectTransform` of a world point; points behind the camera are first
    /// moved just in front of its plane, so they never come out mirrored.
    /// Every canvas of the engine is a screen-space overlay, so `isCanvasOverlay` changes nothing.
    static Vector2 WorldToCanvasPosition(const Camera& cam, const Vector3& worldPos,
                                         const RectTransform& canvasRectTransform, bool isCanvasOverlay);
    /// The world point `distanceFromCamera` in front of `cam` under a canvas position.
    static Vector3 CanvasToWorldPosition(const Camera& cam, const Vector2& canvasPosition,
                                         const RectTransform& canvasRectTransform, float distanceFromCamera);
    /// The designed width, with a height that follows the screen's aspect ratio.
    static Vector2 AdaptedScreenSize(const Vector2& designedSize);

private:
    /// The screen point of `position`, pushed onto a plane slightly in front of the camera when it lies beside
    /// or behind it.
    static Vector3 CalculateWorldPosition(const Vector3& position, const Camera& camera);
};
