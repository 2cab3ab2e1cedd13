#pragma once
// Rectangles of the screen-space user interface. A rectangle is laid out in its parent rectangle by anchors,
// pivot, anchored position and size delta, then scaled and turned about z by its object's Transform
// (local scale, local rotation; the Transform's local position plays no part). A rectangle without a parent
// rectangle covers the whole screen: in canvas units if its object has a Canvas, else in pixels.
#include <array>
#include <cstdint>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Min edges inclusive, max edges exclusive, so that rectangles side by side never both contain a point.
    bool Contains(Vector2 point) const { return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Anchors and pivot are fractions of the parent rectangle and of this one: (0, 0) bottom-left, (1, 1) top-right.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point (the anchors' rectangle at the pivot's fraction).
    Vector2 anchoredPosition{0.f, 0.f};
    /// The size beyond the anchors' rectangle; the whole size when both anchors meet.
    Vector2 sizeDelta{100.f, 100.f};

    /// The rectangle of the parent object, or nullptr at the top of the user interface.
    RectTransform* ParentRect() const;
    /// The canvas at the top of the chain, or nullptr.
    Canvas* RootCanvas() const;

    /// The rectangle in its own units, relative to the pivot.
    Rect LocalRect() const;
    Vector2 Size() const { return LocalRect().Size(); }
    /// Sets the size along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Own units to screen pixels (origin bottom-left), as a 2D affine matrix.
    glm::mat3 LocalToScreenMatrix() const;
    /// The corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> ScreenCorners() const;
    /// The screen-pixel bounds of the corners.
    Rect ScreenRect() const;

private:
    friend class RectTransformUtility;
    struct Layout {
        Rect rect;
        glm::mat3 toScreen;
    };
    /// Everything a layout is computed from; equal bits give an equal layout.
    struct LayoutInputs {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Quaternion localRotation;
        Vector3 localScale;
        /// The parent's layout, or the whole screen in pixels at the top.
        Layout parent;
        /// 1 at the top of the user interface, else 0.
        float top;
        /// The canvas's scale at the top.
        float canvasScale;
    };
    /// Kept from the last call while its inputs stay bit for bit the same.
    const Layout& ComputeLayout() const;
    static Layout LayoutFrom(const LayoutInputs& inputs);
    /// The layout of the parent, or of the whole screen at the top.
    Layout ParentLayout() const;
    /// The whole screen in pixels.
    static Layout ScreenLayout();
    /// The parent's rectangle and the own canvas, looked up again when the hierarchy's structure changes.
    void RefreshLinks() const;

    mutable uint64_t _linksVersion = 0;
    mutable const RectTransform* _parentRect = nullptr;
    mutable const Canvas* _canvas = nullptr;
    mutable bool _hasLayout = false;
    mutable LayoutInputs _layoutInputs{};
    mutable Layout _layout{};
};

/// Conversions between screen points and rectangles of screen-space canvases.
class RectTransformUtility {
public:
    /// The screen point in the rectangle's own units (relative to its pivot); false for a rectangle scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
    static Vector2 LocalPointToScreenPoint(const RectTransform& rect, Vector2 localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};
