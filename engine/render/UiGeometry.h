#pragma once
// Vertices for the user interface and world-space texts: every image, text and shape becomes a quad that
// the UI shader fills (shapes exactly, glyphs and icons from the atlas), so all of it draws in one call.
// Large round shapes are drawn on polygons that hug what they show (a ring on its band, sun rays on their
// rays), and an opaque rectangle over the whole screen becomes the screen's clear colour: the shader then
// fills few pixels it would leave empty or that would be hidden. Headless; the GL backend uploads what this builds.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/UiSprites.h"
#include "engine/ui/Text.h"

class Camera;
class Frustum;
class Graphic;
class Image;
class TextMesh;
class World;

struct UiVertex {
    Vector3 position{0.f};  // screen pixels (bottom-left origin) or world units
    Vector2 uv{0.f};        // in the atlas, for glyphs and icons
    Vector2 local{0.f};     // 0..1 across the quad
    Rgba8 color;
    Vector4 shape{0.f};     // mode, parameter in pixels (or ray count), quad width and height in pixels
    Vector4 fill{0.f};      // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin, clockwise
};

/// What the interface shader needs compiled in for a quad: a software rasteriser runs every branch of a
/// shader, so each kind of quad draws with a program that holds only its own.
struct UiVariant {
    int shape = 0;        // UiSprites::Shape
    bool rim = false;     // text with a dark edge
    bool radial = false;  // cut to a radial fill amount
    bool operator==(const UiVariant&) const = default;

    static UiVariant Of(const UiVertex& vertex);
};

/// Consecutive triangles of one variant: indices [firstIndex, firstIndex + indexCount).
struct UiRun {
    UiVariant variant;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiGeometry {
public:
    /// Pressed buttons darken their own graphic by this and shrink with everything on them by kPressedScale.
    static constexpr float kPressedShade = 0.82f;
    static constexpr float kPressedScale = 0.94f;
    /// A button that is not interactable shows its own graphic at this shade and alpha.
    static constexpr float kDisabledShade = 0.72f;
    static constexpr float kDisabledAlpha = 0.75f;

    /// Round images whose smaller side has fewer pixels keep their whole quad.
    static constexpr float kHuggedShapePixels = 64.f;

    void Clear();
    /// Every shown graphic of the shown root canvases, back to front.
    void AddCanvases(const World& world);
    void AddGraphic(const Graphic& graphic);
    /// Text in screen pixels: a rectangle from `origin` of `size`, aligned inside it.
    void AddScreenText(std::string_view text, Vector2 origin, Vector2 size, float fontSizePixels, FontWeight weight,
                       Vector2 align, const Color& color);
    /// Text among the scenery, left out when it lies wholly outside the camera's `view`.
    void AddWorldText(const TextMesh& text, const Camera& camera, const Frustum& view);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    size_t QuadCount() const { return _indices.size() / 6; }
    /// The triangles in drawing order, cut where the variant changes.
    std::vector<UiRun> Runs() const;
    /// The colour of the last opaque plain rectangle that covers the whole screen: what the screen shows
    /// under the geometry (everything added before it is hidden and dropped); none when nothing covers it.
    const std::optional<Color>& Cover() const { return _cover; }

    /// The colour a graphic is drawn with: its faded colour, shaded by the button it belongs to.
    static Color DisplayColor(const Graphic& graphic);

private:
    /// corners: bottom-left, top-left, top-right, bottom-right; uv likewise from uvMin to uvMax.
    void AddQuad(const std::array<Vector3, 4>& corners, const Color& color, Vector4 shape, Vector4 fill,
                 Vector2 uvMin = Vector2{0.f}, Vector2 uvMax = Vector2{0.f});
    void AddImage(const Image& image, const std::array<Vector2, 4>& corners, const Color& color);
    /// Convex pieces of the quad given in its unit square ([-1, 1] on each side, centred on the quad), each cut
    /// to the square; their vertices carry the local coordinates the whole quad would give them.
    void AddPieces(const std::array<Vector2, 4>& quad, const std::vector<std::vector<Vector2>>& pieces,
                   const Color& color, Vector4 shape, Vector4 fill);
    void AddText(const Text& text, const glm::mat3& toScreen, const Vector2& rectMin, const Vector2& rectSize,
                 const Color& color);

    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::optional<Color> _cover;
};

/// Horizontal and vertical alignment fractions of an anchor: (0, 1) upper left ... (1, 0) lower right.
Vector2 AlignmentOf(TextAnchor anchor);
