/*
 * Maps points between the world and a canvas by way of screen pixels. Towards the canvas,
 * CalculateWorldPosition yields the pixel, moving points behind the camera first, and the
 * rectangle then turns it into local units. The way back scales canvas units to pixels and lets
 * the camera place them at the given distance.
 */
#include "game/ui/ScreenTools.h"

#include "engine/core/ScreenSize.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kPushOutFactor = 1.01f;

}  // namespace

Vector2 ScreenTools::WorldToCanvasPosition(const Camera& cam, const Vector3& worldPos,
                                           const RectTransform& canvasRectTransform, bool /*isCanvasOverlay*/) {
    const Vector3 screenPoint = CalculateWorldPosition(worldPos, cam);
    Vector2 local{0.f};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRectTransform, Vector2{screenPoint}, local);
    return local;
}

Vector3 ScreenTools::CanvasToWorldPosition(const Camera& cam, const Vector2& canvasPosition,
                                           const RectTransform& canvasRectTransform, float distanceFromCamera) {
    const Vector2 size = canvasRectTransform.Size();
    const Vector2 screen = ScreenSize::Extent();
    // Half the size moves the origin from the centre to the corner, so the pivot must be central.
    // On a canvas 1000 wide and a screen 2000 wide, x 250 becomes 1250 - 500 = 750, and 750 / 1000
    // * 2000 = 1500.
    const Vector3 screenPoint{(canvasPosition.x + size.x * 0.5f) / size.x * screen.x,
                              (canvasPosition.y + size.y * 0.5f) / size.y * screen.y, distanceFromCamera};
    return cam.ScreenToWorldPoint(screenPoint);
}

Vector2 ScreenTools::AdaptedScreenSize(const Vector2& designedSize) {
    const Vector2 screen = ScreenSize::Extent();
    // A designed width of 1000 on a 1920 by 1080 screen gives a height of 562.5.
    return {designedSize.x, designedSize.x / screen.x * screen.y};
}

Vector3 ScreenTools::CalculateWorldPosition(const Vector3& position, const Camera& camera) {
    const Vector3 cameraPosition = camera.transform().Position();
    const Vector3 d = position - cameraPosition;
    const Vector3 f = camera.transform().Forward();
    if (glm::dot(f, Math::Normalized(d)) > 0.f) return camera.WorldToScreenPoint(position);
    // For a point 10 behind the camera the dot product is -10; taking away -10.1 along the forward
    // axis leaves it 0.1 in front, its sideways offset unchanged.
    const Vector3 pushed = cameraPosition + d - f * glm::dot(f, d) * kPushOutFactor;
    return camera.WorldToScreenPoint(pushed);
}
