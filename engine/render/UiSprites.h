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
//   icons: "Star", "Heart", "Coin", "Cash", "Gem", "Check", "Cross", "Plus", "Arrow", "Play", "Lock",
//          "Backpack", "Shovel", "Hand", "Sparkle", and any added with GlyphAtlas::RegisterIcon
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace UiSprites
