/*
 * Lays out rectangles and converts between their own units and screen pixels. Each query goes
 * through ComputeLayout, which first brings the parent's layout up to date, gathers every input
 * and calls LayoutFrom only if a bit of them differs from the last call. A layout is a rectangle
 * relative to its pivot plus a matrix straight to the screen, so points need one multiplication,
 * or one by the inverse. Nothing has to be marked dirty when a field is changed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenSize.h"
#include "engine/ui/Canvas.h"

namespace {

glm::mat3 Translation(Vector2 offset) {
    glm::mat3 m(1.f);
    // glm matrices are stored by column, so the third column holds the offset.
    m[2] = glm::vec3(offset, 1.f);
    return m;
}

glm::mat3 RotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return glm::mat3(c, s, 0.f, -s, c, 0.f, 0.f, 0.f, 1.f);
}

glm::mat3 Scale(Vector2 scale) { return glm::mat3(scale.x, 0.f, 0.f, 0.f, scale.y, 0.f, 0.f, 0.f, 1.f); }

Vector2 Apply(const glm::mat3& m, Vector2 point) { return Vector2(m * glm::vec3(point, 1.f)); }

/// The turn about z of a rotation: the angle of its rotated x axis in the xy plane.
float AngleAboutZ(const Quaternion& rotation) {
    // A tilt about x or y is flattened into the plane; only the direction of the projected axis
    // counts.
    const Vector3 x = rotation * Vector3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

/// A screen point in the units of a rectangle; false when the rectangle is scaled to nothing.
bool ToLocal(const glm::mat3& toScreen, Vector2 screenPoint, Vector2& local) {
    // The determinant is the area scale: 1e-12 corresponds to a scale of a millionth on both axes.
    // On false, local is left untouched.
    if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;
    local = Apply(glm::inverse(toScreen), screenPoint);
    return true;
}

}  // namespace

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        // Keeps overwriting on the way up, so the topmost canvas wins.
        if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

Rect RectTransform::LocalRect() const { return ComputeLayout().rect; }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    if (!ParentRect()) return;  // the top rectangle's size follows the screen
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula of LayoutFrom for sizeDelta. In a parent 1000 wide, anchors 0.2 and
    // 0.7 span 500, so a size of 600 stores 100.
    sizeDelta[i] = size - ParentLayout().rect.Size()[i] * (anchorMax[i] - anchorMin[i]);
}

glm::mat3 RectTransform::LocalToScreenMatrix() const { return ComputeLayout().toScreen; }

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    const Layout layout = ComputeLayout();
    const Vector2 min = layout.rect.Min();
    const Vector2 max = layout.rect.Max();
    return {Apply(layout.toScreen, min), Apply(layout.toScreen, {min.x, max.y}), Apply(layout.toScreen, max),
            Apply(layout.toScreen, {max.x, min.y})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    // A turned rectangle can have its extremes at any corner, so all of them are compared.
    for (const Vector2& corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

RectTransform::Layout RectTransform::ParentLayout() const {
    if (const RectTransform* parent = ParentRect()) return parent->ComputeLayout();
    return ScreenLayout();
}

RectTransform::Layout RectTransform::ScreenLayout() {
    return {{0.f, 0.f, ScreenSize::Extent().x, ScreenSize::Extent().y}, glm::mat3(1.f)};
}

void RectTransform::RefreshLinks() const {
    const uint64_t version = GameObject::StructureVersion();
    // Must run before the cached pointers are used, as a structure change may leave them out of
    // date.
    if (version == _linksVersion) return;
    _parentRect = ParentRect();
    _canvas = gameObject().GetComponent<Canvas>();
    _linksVersion = version;
}

const RectTransform::Layout& RectTransform::ComputeLayout() const {
    RefreshLinks();
    const Transform& own = transform();
    LayoutInputs inputs{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta,
                        own.LocalRotation(), own.LocalScale(), ScreenLayout(), /*top*/ 1.f, /*canvasScale*/ 1.f};
    if (_parentRect) {
        // The parent's layout is copied into the inputs, so a change anywhere above shows up as
        // different bits here and spreads down by itself.
        inputs.parent = _parentRect->ComputeLayout();
        inputs.top = 0.f;
    } else if (_canvas) {
        // Reached only without a parent rectangle: a canvas nested under another rectangle adds no
        // scale.
        inputs.canvasScale = _canvas->ScaleFactor();
    }
    static_assert(sizeof(LayoutInputs) == 32 * sizeof(float), "compared bit for bit: no padding");
    // Comparing bits can only err towards extra work: 0 and -0 differ and cause a recomputation
    // with the same meaning.
    if (!_hasLayout || std::memcmp(&inputs, &_layoutInputs, sizeof inputs) != 0) {
        _layout = LayoutFrom(inputs);
        _layoutInputs = inputs;
        _hasLayout = true;
    }
    return _layout;
}

RectTransform::Layout RectTransform::LayoutFrom(const LayoutInputs& in) {
    if (in.top != 0.f) {
        // The top rectangle covers the screen; a canvas scales it to canvas units.
        const Vector2 screen = in.parent.rect.Size();
        const Vector2 size = screen / in.canvasScale;
        // On a 1080x1920 screen at scale 0.5 the size is 2160x3840 units. With a centred pivot the
        // rectangle starts at (-1080, -1920) and its origin lands on pixel (540, 960).
        return {{-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y},
                Translation(in.pivot * screen) * Scale(Vector2(in.canvasScale))};
    }
    const Rect& parent = in.parent.rect;
    const Vector2 anchorLow = parent.Min() + in.anchorMin * parent.Size();
    const Vector2 anchorHigh = parent.Min() + in.anchorMax * parent.Size();
    // For a parent spanning -500 to 500, anchors 0 and 1 with a sizeDelta of -40 give a width of
    // 960; a pivot of 0.5 sits at 0, leaving 20 free at each side.
    const Vector2 size = anchorHigh - anchorLow + in.sizeDelta;
    const Vector2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * in.pivot + in.anchoredPosition;
    // Most rectangles are not turned: their rotation needs no trigonometry.
    const bool turned = in.localRotation != Quaternion{1, 0, 0, 0};
    // Applied right to left: scale, turn, then move. The rectangle is relative to its pivot, so
    // both scale and turn leave the pivot in place.
    const glm::mat3 toParent = Translation(pivotInParent) *
                               (turned ? RotationZ(AngleAboutZ(in.localRotation)) : glm::mat3(1.f)) *
                               Scale(Vector2(in.localScale));
    return {{-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y}, in.parent.toScreen * toParent};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    return ToLocal(rect.LocalToScreenMatrix(), screenPoint, localPoint);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vector2 localPoint) {
    return Apply(rect.LocalToScreenMatrix(), localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    const RectTransform::Layout& layout = rect.ComputeLayout();
    Vector2 local;
    // Testing in the rectangle's own units keeps turned rectangles exact, where screen bounds
    // would accept points outside them. The order matters, since local has no value when ToLocal
    // fails.
    return ToLocal(layout.toScreen, screenPoint, local) && layout.rect.Contains(local);
}
