/*
 * Appends interface images, interface text, screen text and world text to one shared vertex list
 * and one index list. AddGraphic settles the colour and the screen transform, then hands over to
 * AddImage or AddText; geometry reaches the lists through AddQuad or, for large round shapes,
 * AddPieces. Nothing is sorted afterwards, so the order of the calls is the drawing order, and an
 * opaque image over the whole screen throws away whatever was added before it. Runs reads the
 * finished lists and cuts them wherever the shader variant changes.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenSize.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The 1 lets the matrix's third column act as a translation. There is no divide by the third
// component, so the matrix must be affine.
Vector2 Apply(const glm::mat3& m, Vector2 point) { return Vector2(m * glm::vec3(point, 1.f)); }

/// A point of the quad at fractions (fx, fy) from its bottom-left corner.
Vector2 Inside(const std::array<Vector2, 4>& c, float fx, float fy) {
    // Corners run bottom-left, top-left, top-right, bottom-right. Going along the bottom and top
    // edges first and then between them also works for a rotated or sheared quad.
    const Vector2 bottom = c[0] + (c[3] - c[0]) * fx;
    const Vector2 top = c[1] + (c[2] - c[1]) * fx;
    return bottom + (top - bottom) * fy;
}

std::array<Vector3, 4> Flat(const std::array<Vector2, 4>& c) {
    return {Vector3{c[0], 0}, Vector3{c[1], 0}, Vector3{c[2], 0}, Vector3{c[3], 0}};
}

/// The scale about `centre` that a pressed button gives everything on it.
glm::mat3 PressedScale(Vector2 centre) {
    // The scalar constructor fills the diagonal, and the next line replaces the third column with
    // the translation that keeps `centre` still. With centre x = 100, a point at 200 goes to 200 *
    // 0.94 + 100 * 0.06 = 194.
    glm::mat3 m(UiGeometry::kPressedScale);
    m[2] = glm::vec3(centre * (1.f - UiGeometry::kPressedScale), 1.f);
    return m;
}

/// The held button above (or on) the graphic's object, if any.
const Button* PressedButton(const Graphic& graphic) {
    const Button* button = graphic.gameObject().GetComponentInParent<Button>();
    return button && button->IsPressed() ? button : nullptr;
}

// Corners 0 and 2 are opposite, so their midpoint is the centre of a parallelogram.
Vector2 CornersCentre(const std::array<Vector2, 4>& c) { return (c[0] + c[2]) * 0.5f; }

/// The quad (a parallelogram) holds the whole screen, to within a quarter of a pixel.
bool CoversScreen(const std::array<Vector2, 4>& quad) {
    // Each screen corner is tested against each edge's half-plane. Normals have unit length, so
    // the tolerance is in pixels: on a screen 1920 wide, a right edge at 1919.8 passes and one at
    // 1919.5 does not.
    constexpr float kTolerance = 0.25f;
    const Vector2 screen = ScreenSize::Extent();
    const Vector2 corners[4] = {{0.f, 0.f}, {0.f, screen.y}, screen, {screen.x, 0.f}};
    const Vector2 centre = CornersCentre(quad);
    for (size_t i = 0; i < 4; ++i) {
        const Vector2 a = quad[i], edge = quad[(i + 1) % 4] - a;
        const float length = glm::length(edge);
        // An edge without length has no normal, and a collapsed quad covers nothing.
        if (length <= 0.f) return false;
        Vector2 inward = Vector2{-edge.y, edge.x} / length;
        // Turning the normal towards the centre makes the test independent of winding, so a
        // mirrored quad works too.
        if (glm::dot(centre - a, inward) < 0.f) inward = -inward;
        for (const Vector2& corner : corners) {
            if (glm::dot(corner - a, inward) < -kTolerance) return false;
        }
    }
    return true;
}

// The pieces of a round image's quad that its shape can colour, as convex polygons in the quad's unit square.
using Piece = std::vector<Vector2>;

constexpr float kTau = 6.2831853f;
constexpr int kRoundSides = 24;
/// The shader's anti-aliased edges reach half a pixel past a shape; a whole pixel keeps clear of them.
constexpr float kEdgePixels = 1.f;
/// A ring with a smaller hole (in radii) is drawn on its whole disc.
constexpr float kSmallestHole = 0.3f;

Vector2 OnCircle(float angle, float radius) { return Vector2{std::cos(angle), std::sin(angle)} * radius; }

/// A regular polygon round the centre whose edges are at least `radius` from it.
Piece Around(float radius) {
    // The middles of the edges touch the radius, so the corners must lie further out: with 24
    // sides the half step is 7.5 degrees and a corner sits at about 1.0086 * radius.
    const float step = kTau / kRoundSides, corner = radius / std::cos(step * 0.5f);
    Piece polygon;
    for (int i = 0; i < kRoundSides; ++i) polygon.push_back(OnCircle((static_cast<float>(i) + 0.5f) * step, corner));
    return polygon;
}

/// The band between the polygon inside the circle of radius `inner` and the polygon round `outer`.
std::vector<Piece> Band(float inner, float outer) {
    const float step = kTau / kRoundSides, corner = outer / std::cos(step * 0.5f);
    std::vector<Piece> band;
    for (int i = 0; i < kRoundSides; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * step, b = a + step;
        // Inner corners lie on the inner circle, so the edges between them dip into the hole and
        // no part of the ring is lost. Neighbouring pieces share an edge without overlapping, so a
        // translucent ring is not blended twice.
        band.push_back({OnCircle(a, inner), OnCircle(a, corner), OnCircle(b, corner), OnCircle(b, inner)});
    }
    return band;
}

/// Sun rays as Ui.frag draws them: a ray is empty where cos(count * angle) <= -0.7, the gaps between rays
/// beyond 0.35 of the radius, everything beyond the radius. Nothing (the whole quad) for fewer than 3 rays or a
/// count that is not whole.
std::vector<Piece> Rays(float count) {
    constexpr float kEmptyCosine = -0.7f, kFullCentre = 0.35f;
    if (count < 3.f || count != std::round(count)) return {};
    const float period = kTau / count;
    // For 12 rays the period is 30 degrees, half a ray about 11.2 and half a gap about 3.8.
    const float ray = std::acos(kEmptyCosine) / count;  // half a ray's width, as an angle
    const float gap = period * 0.5f - ray;              // half the gap between two rays
    std::vector<Piece> pieces;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        const float middle = period * static_cast<float>(i);
        // As in Around, dividing by the cosine puts the far edge of each triangle tangent to its
        // circle instead of cutting inside it.
        const float rayCorner = 1.f / std::cos(ray), gapCorner = kFullCentre / std::cos(gap);
        pieces.push_back({Vector2{0.f}, OnCircle(middle - ray, rayCorner), OnCircle(middle + ray, rayCorner)});
        // This triangle starts where the ray ends and stops where the next ray begins, so the fan
        // closes without overlap.
        pieces.push_back(
            {Vector2{0.f}, OnCircle(middle + ray, gapCorner), OnCircle(middle + ray + 2.f * gap, gapCorner)});
    }
    return pieces;
}

/// Where a round shape of `width` x `height` pixels can colour its quad; nothing when it needs the whole quad.
std::vector<Piece> HuggingPieces(const UiSprites::Sprite& sprite, float width, float height, float parameterPixels) {
    const float side = std::min(width, height);
    if (side < UiGeometry::kHuggedShapePixels) return {};
    // The unit square is 2 wide, so at a smaller side of 200 pixels one pixel is 0.01. On a
    // stretched shape the margin is wider along the longer side.
    const float edge = 2.f * kEdgePixels / side;  // a pixel, in the unit square's terms
    switch (sprite.shape) {
    case UiSprites::Shape::Ellipse: return {Around(1.f + edge)};
    case UiSprites::Shape::Ring: {
        // The hole shrinks by the same margin to leave room for the inner soft edge. A 200 pixel
        // ring 25 pixels thick gives 1 - 0.25 - 0.01 = 0.74.
        const float hole = 1.f - 2.f * parameterPixels / side - edge;
        return hole < kSmallestHole ? std::vector<Piece>{Around(1.f + edge)} : Band(hole, 1.f + edge);
    }
    case UiSprites::Shape::Glow: return {Around(1.f)};
    case UiSprites::Shape::SunRays: return Rays(sprite.parameter);
    default: return {};
    }
}

/// `piece` cut to the unit square, one side at a time.
Piece ClipToSquare(Piece piece) {
    // Each pass keeps what lies inside one side and feeds the next. A convex piece stays convex,
    // as the triangle fan in AddPieces needs; a piece wholly outside ends empty.
    for (int axis = 0; axis < 2; ++axis) {
        for (const float side : {-1.f, 1.f}) {
            Piece kept;
            for (size_t i = 0; i < piece.size(); ++i) {
                const Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
                const float outA = side * a[axis] - 1.f, outB = side * b[axis] - 1.f;  // > 0 outside
                if (outA <= 0.f) kept.push_back(a);
                // An edge that crosses the side gains a point on it. From 0.5 to 1.5 against side
                // 1 the values are -0.5 and 0.5, so the point is halfway, at 1.
                if ((outA <= 0.f) != (outB <= 0.f)) kept.push_back(a + (b - a) * (outA / (outA - outB)));
            }
            piece = std::move(kept);
        }
    }
    return piece;
}

// The set lives as long as the program, so a name is reported once and not on every rebuild.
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
    // Reached only by a value outside the nine anchors, which is then centred.
    return {0.5f, 0.5f};
}

// The cover goes too, or an old screen colour would outlive the image that set it.
void UiGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _cover.reset();
}

void UiGeometry::AddCanvases(const World& world) {
    for (const Graphic* graphic : Canvas::GraphicsInDrawOrder(world)) AddGraphic(*graphic);
}

// Only a graphic on the button's own object is shaded; a label on a child object keeps its colour.
// Being disabled takes precedence over being pressed, and it also multiplies alpha: 0.8 becomes
// 0.6.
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
    // A fully transparent graphic stops here, before any geometry work.
    if (color.a <= 0.f) return;
    glm::mat3 toScreen = rect->LocalToScreenMatrix();
    if (const Button* button = PressedButton(graphic)) {
        const RectTransform* buttonRect = button->gameObject().GetComponent<RectTransform>();
        // Multiplied on the left, the scale acts after the move to screen pixels. Everything on
        // the button shrinks about the button's centre, not its own, so the parts keep their
        // arrangement.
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
        // A default sprite is a plain rectangle, so an unknown name still shows something.
        sprite = UiSprites::Sprite{};
    }
    const bool filled = image.type == Image::Type::Filled;
    if (filled && image.fillAmount <= 0.f) return;
    // A filled image may leave part of the screen bare and other shapes have empty corners, so
    // neither can be a cover. Opacity is judged on the packed byte, the form the vertices carry.
    // Both lists are emptied together because indices refer to vertices.
    if (!filled && sprite->shape == UiSprites::Shape::Rect && Rgba8(color).a == 255 && CoversScreen(corners)) {
        _vertices.clear();
        _indices.clear();
        _cover = Color{color.r, color.g, color.b, 1.f};
        return;
    }

    std::array<Vector2, 4> quad = corners;
    float width = glm::length(corners[3] - corners[0]);
    float height = glm::length(corners[1] - corners[0]);
    // Everything but the two rectangle shapes counts as square here; rectangles ignore
    // preserveAspect and stretch.
    const bool square = sprite->shape != UiSprites::Shape::Rect && sprite->shape != UiSprites::Shape::RoundedRect;
    if (image.preserveAspect && square && width > 0 && height > 0) {
        const float side = std::min(width, height);
        // Margins that centre the square: in 200 x 100 the side is 100, so fx is 0.25, fy is 0 and
        // the quad spans the middle half of the width.
        const float fx = (1.f - side / width) * 0.5f, fy = (1.f - side / height) * 0.5f;
        quad = {Inside(corners, fx, fy), Inside(corners, fx, 1 - fy), Inside(corners, 1 - fx, 1 - fy),
                Inside(corners, 1 - fx, fy)};
        width = height = side;
    }

    float parameter = sprite->parameter;
    if (sprite->shape == UiSprites::Shape::RoundedRect || sprite->shape == UiSprites::Shape::Ring) {
        // The fraction becomes pixels of the size actually drawn, so this must follow the aspect
        // step: 0.2 of a 200 x 100 rectangle is 20. A ray count is left as it is.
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
        // These numbers are the method codes of UiVertex::fill; UiVariant::Of relies on 3 meaning
        // radial.
        const float method = image.fillMethod == Image::FillMethod::Horizontal ? 1.f
                             : image.fillMethod == Image::FillMethod::Vertical ? 2.f
                                                                               : 3.f;
        fill = {method, std::min(image.fillAmount, 1.f), static_cast<float>(image.fillOrigin),
                image.fillClockwise ? 1.f : 0.f};
    }
    const Vector4 shape{static_cast<float>(sprite->shape), parameter, width, height};
    // An empty list means the shape needs its whole quad. Icons always take that path, so
    // AddPieces needs no atlas coordinates.
    if (const auto pieces = HuggingPieces(*sprite, width, height, parameter); !pieces.empty()) {
        AddPieces(quad, pieces, color, shape, fill);
    } else {
        AddQuad(Flat(quad), color, shape, fill, uvMin, uvMax);
    }
}

void UiGeometry::AddPieces(const std::array<Vector2, 4>& quad, const std::vector<std::vector<Vector2>>& pieces,
                           const Color& color, Vector4 shape, Vector4 fill) {
    const Rgba8 packed(color);
    for (const Piece& whole : pieces) {
        const Piece piece = ClipToSquare(whole);
        if (piece.size() < 3) continue;
        const auto base = static_cast<uint32_t>(_vertices.size());
        for (const Vector2& point : piece) {
            // Maps [-1, 1] to 0..1, so (-1, 1) becomes the top-left (0, 1). The shader sees the
            // same coordinates as on the full quad, and the pieces only limit which pixels it
            // visits.
            const Vector2 local = (point + 1.f) * 0.5f;
            const Vector3 position{Inside(quad, local.x, local.y), 0.f};
            _vertices.push_back({position, Vector2{0.f}, local, packed, shape, fill});
        }
        // A fan from the first point, which is valid because the piece is convex: five points give
        // (0,1,2), (0,2,3) and (0,3,4).
        for (uint32_t i = 1; i + 1 < piece.size(); ++i) _indices.insert(_indices.end(), {base, base + i, base + i + 1});
    }
}

namespace {
// The shader's rim: its width in field units (the field falls by one half over kSpread atlas pixels), its alpha
// with the graphic's, and its colour in the fill slot, whose method 0 leaves the glyph whole.
std::pair<Vector4, Vector4> TextShape(float outline, const Color& rim, float alpha) {
    const float width = std::clamp(outline * GlyphAtlas::kBakeEm * 0.5f / GlyphAtlas::kSpread, 0.f, 0.45f);
    // A zero width is what UiVariant::Of reads as text without a rim.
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
        // Glyph places are relative to the rectangle's bottom-left corner. Transforming every
        // corner makes the text turn and scale with its rectangle.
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

// Positions here are world units, while the other Add methods write screen pixels, and a vertex
// does not record which. The text is built first and taken back if its bounds miss the view.
void UiGeometry::AddWorldText(const TextMesh& text, const Camera& camera, const Frustum& view) {
    const size_t firstVertex = _vertices.size(), firstIndex = _indices.size();
    const Transform& transform = text.transform();
    const Vector3 scale = transform.LossyScale();
    // Facing the camera swaps only the axes; the size still comes from the object's own scale.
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
    // Without glyphs there is no first vertex to start the bounds from.
    if (firstVertex == _vertices.size()) return;
    Bounds bounds{_vertices[firstVertex].position, _vertices[firstVertex].position};
    for (size_t i = firstVertex + 1; i < _vertices.size(); ++i) bounds.Encapsulate(_vertices[i].position);
    if (view.Intersects(bounds)) return;
    // Both lists return to their old lengths together, or the indices left over would point past
    // the vertices.
    _vertices.resize(firstVertex);
    _indices.resize(firstIndex);
}

UiVariant UiVariant::Of(const UiVertex& vertex) {
    const int shape = static_cast<int>(std::lround(vertex.shape.x));
    const bool field = shape == static_cast<int>(UiSprites::Shape::Field);
    // For other shapes shape.y is a radius, a thickness or a ray count, so it means a rim only on
    // a field.
    return {shape, field && vertex.shape.y > 0.f, std::lround(vertex.fill.x) == 3};
}

// The first vertex speaks for its triangle, since all vertices of a quad or piece share shape and
// fill. Only neighbours merge, which keeps the drawing order: two rectangles and then a text give
// runs (0, 12) and (12, 6).
std::vector<UiRun> UiGeometry::Runs() const {
    std::vector<UiRun> runs;
    for (uint32_t first = 0; first + 2 < _indices.size(); first += 3) {
        const UiVariant variant = UiVariant::Of(_vertices[_indices[first]]);
        if (runs.empty() || !(runs.back().variant == variant)) runs.push_back({variant, first, 0});
        runs.back().indexCount += 3;
    }
    return runs;
}

void UiGeometry::AddQuad(const std::array<Vector3, 4>& corners, const Color& color, Vector4 shape, Vector4 fill,
                         Vector2 uvMin, Vector2 uvMax) {
    // Read before the vertices are pushed, so the indices start at this quad's own first corner.
    const auto base = static_cast<uint32_t>(_vertices.size());
    const Rgba8 packed(color);
    const Vector2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    const Vector2 locals[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], uvs[i], locals[i], packed, shape, fill});
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
