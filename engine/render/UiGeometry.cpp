#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

Vector2 Apply(const glm::mat3& m, Vector2 point) { return Vector2(m * glm::vec3(point, 1.f)); }

/// A point of the quad at fractions (fx, fy) from its bottom-left corner.
Vector2 Inside(const std::array<Vector2, 4>& c, float fx, float fy) {
    const Vector2 bottom = c[0] + (c[3] - c[0]) * fx;
    const Vector2 top = c[1] + (c[2] - c[1]) * fx;
    return bottom + (top - bottom) * fy;
}

std::array<Vector3, 4> Flat(const std::array<Vector2, 4>& c) {
    return {Vector3{c[0], 0}, Vector3{c[1], 0}, Vector3{c[2], 0}, Vector3{c[3], 0}};
}

/// The scale about `centre` that a pressed button gives everything on it.
glm::mat3 PressedScale(Vector2 centre) {
    glm::mat3 m(UiGeometry::kPressedScale);
    m[2] = glm::vec3(centre * (1.f - UiGeometry::kPressedScale), 1.f);
    return m;
}

/// The held button above (or on) the graphic's object, if any.
const Button* PressedButton(const Graphic& graphic) {
    const Button* button = graphic.gameObject().GetComponentInParent<Button>();
    return button && button->IsPressed() ? button : nullptr;
}

Vector2 CornersCentre(const std::array<Vector2, 4>& c) { return (c[0] + c[2]) * 0.5f; }

void ReportUnknownSprite(const std::string& name) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) {
        std::fprintf(stderr, "render: unknown sprite \"%s\", drawn as a rectangle\n", name.c_str());
    }
}

}  // namespace

Vector2 AlignmentOf(TextAnchor anchor) {
    switch (anchor) {
    case TextAnchor::UpperLeft: return {0.f, 1.f};
    case TextAnchor::UpperCenter: return {0.5f, 1.f};
    case TextAnchor::UpperRight: return {1.f, 1.f};
    case TextAnchor::MiddleLeft: return {0.f, 0.5f};
    case TextAnchor::MiddleCenter: return {0.5f, 0.5f};
    case TextAnchor::MiddleRight: return {1.f, 0.5f};
    case TextAnchor::LowerLeft: return {0.f, 0.f};
    case TextAnchor::LowerCenter: return {0.5f, 0.f};
    case TextAnchor::LowerRight: return {1.f, 0.f};
    }
    return {0.5f, 0.5f};
}

void UiGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
}

void UiGeometry::AddCanvases(const World& world) {
    for (const Graphic* graphic : Canvas::GraphicsInDrawOrder(world)) AddGraphic(*graphic);
}

Color UiGeometry::DisplayColor(const Graphic& graphic) {
    Color color = graphic.DrawColor();
    const Button* button = graphic.gameObject().GetComponentInParent<Button>();
    if (!button || &button->gameObject() != &graphic.gameObject()) return color;
    float shade = 1.f;
    if (!button->IsInteractable()) {
        shade = kDisabledShade;
        color.a *= kDisabledAlpha;
    } else if (button->IsPressed()) {
        shade = kPressedShade;
    }
    return {color.r * shade, color.g * shade, color.b * shade, color.a};
}

void UiGeometry::AddGraphic(const Graphic& graphic) {
    const RectTransform* rect = graphic.rectTransform();
    if (!rect) return;
    const Color color = DisplayColor(graphic);
    if (color.a <= 0.f) return;
    glm::mat3 toScreen = rect->LocalToScreenMatrix();
    if (const Button* button = PressedButton(graphic)) {
        const RectTransform* buttonRect = button->gameObject().GetComponent<RectTransform>();
        if (buttonRect) toScreen = PressedScale(CornersCentre(buttonRect->ScreenCorners())) * toScreen;
    }
    const Rect local = rect->LocalRect();
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        AddImage(*image,
                 {Apply(toScreen, local.Min()), Apply(toScreen, {local.x, local.y + local.height}),
                  Apply(toScreen, local.Max()), Apply(toScreen, {local.x + local.width, local.y})},
                 color);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        AddText(*text, toScreen, local.Min(), local.Size(), color);
    }
}

void UiGeometry::AddImage(const Image& image, const std::array<Vector2, 4>& corners, const Color& color) {
    std::optional<UiSprites::Sprite> sprite = UiSprites::Find(image.sprite);
    if (!sprite) {
        ReportUnknownSprite(image.sprite);
        sprite = UiSprites::Sprite{};
    }
    const bool filled = image.type == Image::Type::Filled;
    if (filled && image.fillAmount <= 0.f) return;

    std::array<Vector2, 4> quad = corners;
    float width = glm::length(corners[3] - corners[0]);
    float height = glm::length(corners[1] - corners[0]);
    const bool square = sprite->shape != UiSprites::Shape::Rect && sprite->shape != UiSprites::Shape::RoundedRect;
    if (image.preserveAspect && square && width > 0 && height > 0) {
        const float side = std::min(width, height);
        const float fx = (1.f - side / width) * 0.5f, fy = (1.f - side / height) * 0.5f;
        quad = {Inside(corners, fx, fy), Inside(corners, fx, 1 - fy), Inside(corners, 1 - fx, 1 - fy),
                Inside(corners, 1 - fx, fy)};
        width = height = side;
    }

    float parameter = sprite->parameter;
    if (sprite->shape == UiSprites::Shape::RoundedRect || sprite->shape == UiSprites::Shape::Ring) {
        parameter *= std::min(width, height);
    }
    Vector2 uvMin{0.f}, uvMax{0.f};
    if (sprite->shape == UiSprites::Shape::Field) {
        const Glyph* icon = GlyphAtlas::Instance().GetIcon(sprite->icon);
        if (icon) {
            uvMin = icon->uvMin;
            uvMax = icon->uvMax;
        }
    }
    Vector4 fill{0.f};
    if (filled) {
        const float method = image.fillMethod == Image::FillMethod::Horizontal ? 1.f
                             : image.fillMethod == Image::FillMethod::Vertical ? 2.f
                                                                               : 3.f;
        fill = {method, std::min(image.fillAmount, 1.f), static_cast<float>(image.fillOrigin),
                image.fillClockwise ? 1.f : 0.f};
    }
    AddQuad(Flat(quad), color, {static_cast<float>(sprite->shape), parameter, width, height}, fill, uvMin, uvMax);
}

namespace {
// The shader's rim: its width in field units (the field falls by one half over kSpread atlas pixels), its alpha
// with the graphic's, and its colour in the fill slot, whose method 0 leaves the glyph whole.
std::pair<Vector4, Vector4> TextShape(float outline, const Color& rim, float alpha) {
    const float width = std::clamp(outline * GlyphAtlas::kBakeEm * 0.5f / GlyphAtlas::kSpread, 0.f, 0.45f);
    if (width <= 0.f || rim.a <= 0.f) return {{static_cast<float>(UiSprites::Shape::Field), 0, 0, 0}, Vector4{0.f}};
    return {{static_cast<float>(UiSprites::Shape::Field), width, rim.a * alpha, 0}, {0.f, rim.r, rim.g, rim.b}};
}
}  // namespace

void UiGeometry::AddText(const Text& text, const glm::mat3& toScreen, const Vector2& rectMin, const Vector2& rectSize,
                         const Color& color) {
    const Vector2 align = AlignmentOf(text.alignment);
    const auto placed = GlyphAtlas::Instance().Layout(text.text, text.fontSize,
                                                      text.bold ? FontWeight::Bold : FontWeight::Regular, rectSize,
                                                      align.x, align.y);
    const auto [shape, fill] = TextShape(text.outline, text.outlineColor, 1.f);
    for (const PlacedGlyph& glyph : placed) {
        const Vector2 min = rectMin + glyph.min, max = rectMin + glyph.max;
        AddQuad(Flat({Apply(toScreen, min), Apply(toScreen, {min.x, max.y}), Apply(toScreen, max),
                      Apply(toScreen, {max.x, min.y})}),
                color, shape, fill, glyph.uvMin, glyph.uvMax);
    }
}

void UiGeometry::AddScreenText(std::string_view text, Vector2 origin, Vector2 size, float fontSizePixels,
                               FontWeight weight, Vector2 align, const Color& color) {
    const Vector4 shape{static_cast<float>(UiSprites::Shape::Field), 0, 0, 0};
    for (const PlacedGlyph& glyph : GlyphAtlas::Instance().Layout(text, fontSizePixels, weight, size, align.x, align.y)) {
        const Vector2 min = origin + glyph.min, max = origin + glyph.max;
        AddQuad(Flat({min, Vector2{min.x, max.y}, max, Vector2{max.x, min.y}}), color, shape, Vector4{0.f}, glyph.uvMin,
                glyph.uvMax);
    }
}

void UiGeometry::AddWorldText(const TextMesh& text, const Camera& camera) {
    const Transform& transform = text.transform();
    const Vector3 scale = transform.LossyScale();
    const Vector3 right = (text.faceCamera ? camera.transform().Right() : transform.Right()) * scale.x;
    const Vector3 up = (text.faceCamera ? camera.transform().Up() : transform.Up()) * scale.y;
    const Vector3 origin = transform.Position();
    const Vector2 align = AlignmentOf(text.alignment);
    const auto [shape, fill] = TextShape(text.outline, text.outlineColor, 1.f);
    auto at = [&](Vector2 p) { return origin + right * p.x + up * p.y; };
    for (const PlacedGlyph& glyph : GlyphAtlas::Instance().Layout(text.text, text.fontSize,
                                                                  text.bold ? FontWeight::Bold : FontWeight::Regular,
                                                                  Vector2{0.f}, align.x, align.y)) {
        AddQuad({at(glyph.min), at({glyph.min.x, glyph.max.y}), at(glyph.max), at({glyph.max.x, glyph.min.y})},
                text.color, shape, fill, glyph.uvMin, glyph.uvMax);
    }
}

void UiGeometry::AddQuad(const std::array<Vector3, 4>& corners, const Color& color, Vector4 shape, Vector4 fill,
                         Vector2 uvMin, Vector2 uvMax) {
    const auto base = static_cast<uint32_t>(_vertices.size());
    const Rgba8 packed(color);
    const Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    const Vector2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], uvs[i], locals[i], packed, shape, fill});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
