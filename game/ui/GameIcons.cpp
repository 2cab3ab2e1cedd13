/*
 * Describes each icon as a signed distance function: it takes a point and returns a value that is
 * negative inside the shape and positive outside. Shapes are joined with std::min, limited with
 * std::max, and made into outlines by taking the absolute distance less half the line's width. The
 * drawings stay within 1 of the centre along both axes.
 */
#include "game/ui/GameIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/UiSprites.h"

using namespace UiSprites::Sdf;

void RegisterGameIcons() {
    GlyphAtlas::RegisterIcon("Coin", [](Vector2 p) {
        // A ring around radius 0.66, 0.06 to either side: it covers 0.60 to 0.72 from the centre,
        // which leaves a solid rim out to 0.92.
        const float groove = std::abs(glm::length(p) - 0.66f) - 0.06f;
        return Cut(Circle(p, {0, 0}, 0.92f), groove);
    });
    GlyphAtlas::RegisterIcon("Cash", [](Vector2 p) {
        const float note = RoundedBox(p, {0, 0}, {0.95f, 0.55f}, 0.12f);
        const float frame = std::abs(RoundedBox(p, {0, 0}, {0.78f, 0.38f}, 0.06f)) - 0.04f;
        const float window = std::min(Circle(p, {0, 0}, 0.26f), frame);
        return Cut(note, window);
    });
    GlyphAtlas::RegisterIcon("Gem", [](Vector2 p) {
        return Polygon(p, {{-0.55f, 0.6f}, {0.55f, 0.6f}, {0.92f, 0.15f}, {0.f, -0.85f}, {-0.92f, 0.15f}});
    });
    GlyphAtlas::RegisterIcon("Backpack", [](Vector2 p) {
        const float body = RoundedBox(p, {0.f, -0.12f}, {0.66f, 0.78f}, 0.3f);
        // The second term is positive below y 0.66, so the maximum keeps only the upper half of
        // the ring.
        const float handle = std::max(std::abs(Circle(p, {0.f, 0.66f}, 0.24f)) - 0.08f, -(p.y - 0.66f));
        const float pocket = std::abs(RoundedBox(p, {0.f, -0.42f}, {0.4f, 0.25f}, 0.1f)) - 0.05f;
        const float flap = Segment(p, {-0.4f, 0.12f}, {0.4f, 0.12f}, 0.05f);
        return Cut(std::min(body, handle), std::min(pocket, flap));
    });
    GlyphAtlas::RegisterIcon("Shovel", [](Vector2 p) {
        const float handle = Segment(p, {0.f, 0.05f}, {0.f, 0.72f}, 0.09f);
        const float grip = std::abs(RoundedBox(p, {0.f, 0.8f}, {0.22f, 0.12f}, 0.08f)) - 0.06f;
        const float blade =
            Polygon(p, {{-0.4f, 0.05f}, {0.4f, 0.05f}, {0.4f, -0.45f}, {0.f, -0.95f}, {-0.4f, -0.45f}});
        return std::min({handle, grip, blade});
    });
    GlyphAtlas::RegisterIcon("Hand", [](Vector2 p) {
        const float finger = Segment(p, {-0.12f, 0.1f}, {-0.12f, 0.85f}, 0.15f);
        const float palm = RoundedBox(p, {0.12f, -0.35f}, {0.5f, 0.48f}, 0.25f);
        const float thumb = Segment(p, {-0.38f, -0.25f}, {-0.62f, 0.02f}, 0.13f);
        return std::min({finger, palm, thumb});
    });
    GlyphAtlas::RegisterIcon("Gear", [](Vector2 p) {
        // Eight rounded teeth around a ring.
        const float angle = std::atan2(p.y, p.x);
        // The cosine peaks eight times a turn, and smoothstep flattens its peaks to 1 and its
        // valleys to 0. At angle 0 the wheel's radius is 0.64 + 0.24 = 0.88; at 22.5 degrees the
        // cosine is -1 and the radius 0.64.
        const float tooth = glm::smoothstep(-0.35f, 0.35f, std::cos(8.f * angle));
        const float wheel = glm::length(p) - (0.64f + 0.24f * tooth);
        return Cut(wheel, Circle(p, {0, 0}, 0.3f));
    });
}
