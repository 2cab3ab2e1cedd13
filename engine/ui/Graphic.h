#pragma once
// What the user interface shows: graphics on rectangles. The renderer draws them; this is the model.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Takes part in pointer ray casts (and so blocks what lies below it).
    bool raycastTarget = true;

    /// The rectangle of the object, or nullptr.
    RectTransform* rectTransform() const;
    /// Enabled and active in the hierarchy.
    bool IsShown() const;
    /// The colour with its alpha faded by the canvas groups above.
    Color DrawColor() const;

protected:
    Graphic() = default;

private:
    // The rectangle, looked up again when the hierarchy's structure changes.
    mutable uint64_t _rectVersion = 0;
    mutable RectTransform* _rect = nullptr;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Sprite name the renderer resolves ("RoundedRect", "Circle", "Ring", icons); empty draws a plain rectangle.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Part shown of a filled image, 0 to 1.
    float fillAmount = 1.f;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
};
