/*
 * Turns sprite names into shape descriptions and defines the built-in icons as distance functions.
 * Find tries its fixed table first and the glyph atlas second, so a table name wins over an icon
 * of the same name. The icons combine the Sdf helpers: the smaller of two distances joins parts,
 * and Cut removes one.
 */
#include "engine/render/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/GlyphAtlas.h"

namespace UiSprites::Sdf {

float Circle(Vector2 p, Vector2 centre, float radius) { return glm::length(p - centre) - radius; }

float Segment(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 pa = p - a, ba = b - a;
    // The clamp keeps the nearest point between the ends, which rounds the caps. The ends must
    // differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - radius;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // Measures to a box shrunk by the radius, then grows it back. At the centre of a box of half
    // size (0.68, 0.55) with radius 0.12, q is (-0.56, -0.43) and the result -0.55.
    const Vector2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, Vector2{0.f})) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Needs at least one vertex, and no two neighbours may coincide. Distances stay squared until the
// end; each edge crossed by a horizontal ray from p flips the sign.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Where shape is -0.3 and hole -0.1 the result is 0.1, outside.
float Cut(float shape, float hole) { return std::max(shape, -hole); }

}  // namespace UiSprites::Sdf

namespace {

std::vector<Vector2> StarPoints(int points, float outer, float inner, float turn) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = turn + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        // Sine for x and cosine for y make angle 0 point straight up.
        v.push_back({r * std::sin(angle), r * std::cos(angle)});
    }
    return v;
}

float Heart(Vector2 p) {
    // Heart of height ~1.1 standing on the origin, scaled into the box.
    const float scale = 1.75f;
    Vector2 q = (p + Vector2{0.f, 0.92f}) / scale;
    // The heart is symmetric, so only its right half is measured.
    q.x = std::abs(q.x);
    auto dot2 = [](Vector2 v) { return glm::dot(v, v); };
    float d;
    if (q.y + q.x > 1.f) {
        // Above the line x + y = 1 the outline is a round lobe.
        d = std::sqrt(dot2(q - Vector2{0.25f, 0.75f})) - std::sqrt(2.f) / 4.f;
    } else {
        // Below that line the nearest outline is the top notch or the diagonal side, and x > y is
        // outside.
        d = std::sqrt(std::min(dot2(q - Vector2{0.f, 1.f}), dot2(q - 0.5f * std::max(q.x + q.y, 0.f)))) *
            (q.x - q.y > 0.f ? 1.f : -1.f);
    }
    // Undoes the division by scale, so distances are in the box's units again.
    return d * scale;
}

}  // namespace

namespace UiSprites {

std::optional<Sprite> Find(std::string_view name) {
    // The transparent comparison lets a string_view be looked up without making a string.
    static const std::map<std::string, Sprite, std::less<>> shapes{
        {"", {Shape::Rect, 0, {}}},
        {"RoundedRect", {Shape::RoundedRect, 0.2f, {}}},
        {"RoundedRectSmall", {Shape::RoundedRect, 0.1f, {}}},
        {"Pill", {Shape::RoundedRect, 0.5f, {}}},
        {"Circle", {Shape::Ellipse, 0, {}}},
        {"Ring", {Shape::Ring, 0.125f, {}}},
        {"RingThin", {Shape::Ring, 0.05f, {}}},
        {"SunRays", {Shape::SunRays, 12, {}}},
        {"Glow", {Shape::Glow, 0, {}}},
    };
    if (auto found = shapes.find(name); found != shapes.end()) return found->second;
    if (GlyphAtlas::HasIcon(std::string(name))) return Sprite{Shape::Field, 0, std::string(name)};
    return std::nullopt;
}

std::map<std::string, std::function<float(Vector2)>> BuiltInIcons() {
    using namespace Sdf;
    // The lambdas copy these points, because the returned functions outlive this call.
    const auto star = StarPoints(5, 0.95f, 0.42f, 0.f);
    const auto sparkle = StarPoints(4, 0.95f, 0.22f, 0.f);
    return {
        {"Star", [star](Vector2 p) { return Polygon(p - Vector2{0, -0.08f}, star); }},
        {"Sparkle", [sparkle](Vector2 p) { return Polygon(p, sparkle); }},
        {"Heart", Heart},
        {"Check",
         [](Vector2 p) {
             return std::min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                             Segment(p, {-0.18f, -0.45f}, {0.66f, 0.52f}, 0.15f));
         }},
        {"Cross",
         [](Vector2 p) {
             return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.16f),
                             Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.16f));
         }},
        {"Plus",
         [](Vector2 p) {
             return std::min(Segment(p, {-0.7f, 0.f}, {0.7f, 0.f}, 0.17f), Segment(p, {0.f, -0.7f}, {0.f, 0.7f}, 0.17f));
         }},
        {"Arrow",
         [](Vector2 p) {
             const float head = Polygon(p, {{0.f, 0.92f}, {0.75f, 0.1f}, {-0.75f, 0.1f}});
             return std::min(head, RoundedBox(p, {0.f, -0.35f}, {0.26f, 0.55f}, 0.08f));
         }},
        {"Play", [](Vector2 p) { return Polygon(p, {{-0.55f, 0.75f}, {0.8f, 0.f}, {-0.55f, -0.75f}}); }},
        {"Lock",
         [](Vector2 p) {
             const float body = RoundedBox(p, {0.f, -0.3f}, {0.68f, 0.55f}, 0.12f);
             // A ring from radius 0.31 to 0.53, kept only above y = 0.25, which is the top of the
             // body (-0.3 + 0.55).
             const float shackle = std::max(std::abs(Circle(p, {0.f, 0.3f}, 0.42f)) - 0.11f, -(p.y - 0.25f));
             const float keyhole = std::min(Circle(p, {0.f, -0.2f}, 0.13f), Segment(p, {0.f, -0.2f}, {0.f, -0.5f}, 0.06f));
             return Cut(std::min(body, shackle), keyhole);
         }},
    };
}

}  // namespace UiSprites
