#pragma once
// The sprites an Image can name. Shapes are drawn exactly by the UI shader at any size; icons come from
// signed distance fields in the glyph atlas.
//
//   ""                 plain rectangle
//   "RoundedRect"      corners rounded by a fifth of the smaller side
//   "RoundedRectSmall" corners rounded by a tenth of the smaller side
//   "Pill"             fully rounded ends
//   "Circle"           the ellipse filling the rectangle
//   "Ring"             an outline of the ellipse, an eighth of the smaller side thick
//   "RingThin"         the same, a twentieth thick
//   "SunRays"          twelve soft rays from the centre, fading outwards
//   "Glow"             a soft round glow, brightest in the middle
//   icons: "Star", "Sparkle", "Heart", "Check", "Cross", "Plus", "Arrow", "Play", "Lock", and any added with
//          GlyphAtlas::RegisterIcon (a game adds its own, shaped with the functions of UiSprites::Sdf)
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace UiSprites {

/// The UI shader's shape modes; the values are shared with assets/shaders/Ui.frag.
enum class Shape { Rect = 0, RoundedRect = 1, Ellipse = 2, Ring = 3, Field = 4, SunRays = 5, Glow = 6 };

struct Sprite {
    Shape shape = Shape::Rect;
    /// Corner radius or ring thickness as a fraction of the smaller side; the ray count for SunRays.
    float parameter = 0;
    /// For Field: the icon's name in the glyph atlas.
    std::string icon;
};

/// The sprite of that name, or nothing for an unknown name.
std::optional<Sprite> Find(std::string_view name);

/// The built-in icons as signed distance functions on [-1, 1]^2 (negative inside).
std::map<std::string, std::function<float(Vector2)>> BuiltInIcons();

/// Signed distances in 2D (negative inside), the parts icons are made of.
namespace Sdf {
float Circle(Vector2 p, Vector2 centre, float radius);
/// A capsule round the segment from a to b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float radius);
/// A box of half size `half` whose corners are rounded by `radius`.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius);
/// A closed polygon, either winding.
float Polygon(Vector2 p, const std::vector<Vector2>& vertices);
/// `shape` with `hole` taken out of it.
float Cut(float shape, float hole);
}  // namespace Sdf

}  // namespace UiSprites
