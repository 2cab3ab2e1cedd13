/*
 * Generates flat-shaded primitives and merges parts into models. Each shape computes its corner
 * points and hands triangles to a local Soup, which fixes the winding from an outward direction,
 * drops collapsed triangles and gives every triangle three vertices of its own; Build then turns
 * the arrays into a Mesh. The shapes therefore needn't care about corner order, but must supply a
 * correct outward direction. Smoothed replaces flat normals afterwards, and MeshBuilder
 * transforms, tints and appends finished meshes, shifting their indices past the vertices already
 * stored.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

/// Flat-shaded triangles, each turned to face away from a point inside its shape.
class Soup {
public:
    /// `outward` is any direction with a positive dot product with the face's outward normal.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, Vector2 uva = {}, Vector2 uvb = {},
                  Vector2 uvc = {}) {
        Vector3 normal = glm::cross(b - a, c - a);
        const float area = glm::length(normal);
        // Must come before the division by area below, which a zero-length normal would turn into
        // NaN.
        if (area < 1e-9f) return;  // collapsed at a pole or tip
        if (glm::dot(normal, outward) < 0.f) {
            // Swapping two corners reverses the winding, and the uvs travel with them so each
            // stays on its own point. The negated normal equals the cross product of the new
            // order.
            std::swap(b, c);
            std::swap(uvb, uvc);
            normal = -normal;
        }
        normal /= area;
        // Read before the three pushes, so it is the index of corner a. No vertex is shared
        // between triangles, which keeps the shading flat and lets neighbours carry different uvs
        // at a seam.
        const auto base = static_cast<uint32_t>(_vertices.size());
        _vertices.push_back({a, normal, uva, {}});
        _vertices.push_back({b, normal, uvb, {}});
        _vertices.push_back({c, normal, uvc, {}});
        _indices.insert(_indices.end(), {base, base + 1, base + 2});
    }
    /// Faces of a convex shape around `inside`.
    void Convex(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, Vector2 uva = {},
                Vector2 uvb = {}, Vector2 uvc = {}) {
        // On a convex shape the vector from an interior point to a face's centroid leans outwards.
        // That fails around a hole, so Torus passes its own direction to Quad instead.
        Triangle(a, b, c, (a + b + c) / 3.f - inside, uva, uvb, uvc);
    }
    /// A quad a-b-c-d (in order around its edge) as two triangles.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& outward,
              Vector2 uva = {}, Vector2 uvb = {}, Vector2 uvc = {}, Vector2 uvd = {}) {
        // Splits along a-c. When two neighbouring corners coincide, one half collapses and is
        // dropped, leaving a single triangle.
        Triangle(a, b, c, outward, uva, uvb, uvc);
        Triangle(a, c, d, outward, uva, uvc, uvd);
    }
    Mesh Build(std::string name) {
        Mesh mesh(std::move(_vertices), std::move(_indices));
        mesh.name = std::move(name);
        return mesh;
    }

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};

Vector3 OnCircle(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

/// Grid coordinates along one axis of a rounded box: bevel steps at both ends, flat in between.
std::vector<float> RoundedAxis(float half, float radius, int segments) {
    // Without a bevel there is one cell per face, the plain box: 6 faces of 2 triangles.
    if (radius <= 0.f || segments <= 0) return {-half, half};
    std::vector<float> coords;
    for (int k = segments; k >= 0; --k) {
        // Tangent spacing puts the projected points at equal angles round the bevel. With half
        // 0.5, radius 0.1 and 2 segments the angles are 45, 22.5 and 0 degrees, giving -0.5,
        // -0.441 and -0.4; the second loop mirrors them, making 6 coordinates and 5 cells. When
        // radius equals half, the two middle coordinates meet at 0 and the cells between them
        // collapse.
        coords.push_back(-(half - radius) - radius * std::tan(0.25f * std::numbers::pi_v<float> * k / segments));
    }
    for (int k = 0; k <= segments; ++k) {
        coords.push_back((half - radius) + radius * std::tan(0.25f * std::numbers::pi_v<float> * k / segments));
    }
    return coords;
}

/// Ear clipping of a simple polygon given counter-clockwise (positive area) in 2D.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& polygon) {
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<int> remaining(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<std::array<int, 3>> triangles;
    size_t guard = 0;
    // Each pass cuts off one convex corner whose triangle holds no other point, so n points give n
    // - 2 triangles. For the square (0,0), (1,0), (1,1), (0,1) the first pass takes corner 0 as
    // triangle 3-0-1, and the remaining 1-2-3 is added after the loop.
    while (remaining.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        const size_t n = remaining.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const int prev = remaining[(i + n - 1) % n], cur = remaining[i], next = remaining[(i + 1) % n];
            const Vector2 a = polygon[prev], b = polygon[cur], c = polygon[next];
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
            bool containsOther = false;
            for (int other : remaining) {
                if (other == prev || other == cur || other == next) continue;
                const Vector2 p = polygon[other];
                // Points on the border count as inside, so an ear whose cut would run through
                // another corner is refused.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    containsOther = true;
                    break;
                }
            }
            if (containsOther) continue;
            triangles.push_back({prev, cur, next});
            remaining.erase(remaining.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) break;  // degenerate outline: give up on the rest
    }
    if (remaining.size() == 3) triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return triangles;
}

}  // namespace

namespace MeshFactory {

Mesh Box(const Vector3& size) { return RoundedBox(size, 0.f, 0); }

Mesh RoundedBox(const Vector3& size, float radius, int segments) {
    const Vector3 half = size * 0.5f;
    // A radius above the smallest half size would turn the inner box inside out and break the
    // clamp in project. For size (2, 1, 4) the limit is 0.5.
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    const Vector3 inner = half - Vector3{radius};
    const std::array<std::vector<float>, 3> coords{RoundedAxis(half.x, radius, segments),
                                                   RoundedAxis(half.y, radius, segments),
                                                   RoundedAxis(half.z, radius, segments)};
    auto project = [&](Vector3 p) {
        // The nearest point of the inner box is the centre of the rounding. Corner (0.5, 0.5, 0.5)
        // with radius 0.1 has core (0.4, 0.4, 0.4) and lands 0.1 from it along the diagonal, near
        // 0.458 on each axis. With radius 0 the offset vanishes and p is returned unchanged,
        // avoiding a division by zero.
        const Vector3 core = glm::clamp(p, -inner, inner);
        const Vector3 offset = p - core;
        const float length = glm::length(offset);
        return length > 1e-6f ? core + offset / length * radius : p;
    };
    Soup soup;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.f, 1.f}) {
            const auto& cu = coords[u];
            const auto& cv = coords[v];
            for (size_t i = 0; i + 1 < cu.size(); ++i) {
                for (size_t j = 0; j + 1 < cv.size(); ++j) {
                    auto corner = [&](size_t a, size_t b) {
                        Vector3 p;
                        p[axis] = side * half[axis];
                        p[u] = cu[a];
                        p[v] = cv[b];
                        return project(p);
                    };
                    auto uv = [&](size_t a, size_t b) {
                        return Vector2{(cu[a] + half[u]) / size[u], (cv[b] + half[v]) / size[v]};
                    };
                    const Vector3 p00 = corner(i, j), p10 = corner(i + 1, j), p11 = corner(i + 1, j + 1),
                                  p01 = corner(i, j + 1);
                    // The box is convex and centred on the origin, so a cell's centre doubles as
                    // its outward direction.
                    const Vector3 centre = (p00 + p10 + p11 + p01) * 0.25f;
                    soup.Triangle(p00, p10, p11, centre, uv(i, j), uv(i + 1, j), uv(i + 1, j + 1));
                    soup.Triangle(p00, p11, p01, centre, uv(i, j), uv(i + 1, j + 1), uv(i, j + 1));
                }
            }
        }
    }
    return soup.Build(radius > 0.f ? "RoundedBox" : "Box");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float top = height * 0.5f, bottom = -top;
    Soup soup;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        // u reaches 1 at the last segment rather than wrapping to 0, which works because the
        // seam's vertices aren't shared.
        const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        const Vector3 b0 = OnCircle(radius, a0, bottom), b1 = OnCircle(radius, a1, bottom);
        const Vector3 t0 = OnCircle(radius, a0, top), t1 = OnCircle(radius, a1, top);
        const Vector3 mid = (b0 + t1) * 0.5f;
        soup.Quad(b0, t0, t1, b1, Vector3{mid.x, 0, mid.z}, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0});
        soup.Convex(Vector3{0, top, 0}, t0, t1, Vector3{0.f});
        soup.Convex(Vector3{0, bottom, 0}, b0, b1, Vector3{0.f});
    }
    return soup.Build("Cylinder");
}

Mesh Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const Vector3 tip{0, height * 0.5f, 0}, base{0, -height * 0.5f, 0};
    // A point within the cone for Convex to measure from: with height 1 the base is at -0.5, this
    // at -0.25 and the tip at 0.5.
    const Vector3 inside{0, -height * 0.25f, 0};
    Soup soup;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        const Vector3 b0 = OnCircle(radius, a0, base.y), b1 = OnCircle(radius, a1, base.y);
        soup.Convex(tip, b0, b1, inside, {0.5f, 1}, {static_cast<float>(i) / segments, 0},
                    {static_cast<float>(i + 1) / segments, 0});
        soup.Convex(base, b0, b1, inside);
    }
    return soup.Build("Cone");
}

Mesh Sphere(float radius, int subdivisions) {
    // The golden ratio: with it the twelve points below are the corners of a regular icosahedron.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    std::vector<Vector3> points{{-1, t, 0}, {1, t, 0},   {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Normalising here and in midpoint keeps the points on the unit sphere, which uv relies on for
    // y in -1..1; the radius is applied only when the triangles are emitted.
    for (Vector3& p : points) p = glm::normalize(p);
    for (int level = 0; level < subdivisions; ++level) {
        // Two faces share every edge, so the map hands the second one the midpoint the first
        // created. The key is ordered because neighbours walk the edge in opposite directions.
        std::map<std::pair<int, int>, int> midpoints;
        auto midpoint = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto found = midpoints.find(key);
            if (found != midpoints.end()) return found->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            const int index = static_cast<int>(points.size()) - 1;
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> finer;
        for (const auto& [a, b, c] : faces) {
            const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            finer.insert(finer.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(finer);
    }
    auto uv = [](const Vector3& p) { return Vector2{std::atan2(p.z, p.x) / kTau + 0.5f, p.y * 0.5f + 0.5f}; };
    Soup soup;
    for (const auto& [a, b, c] : faces) {
        soup.Convex(points[a] * radius, points[b] * radius, points[c] * radius, Vector3{0.f}, uv(points[a]),
                    uv(points[b]), uv(points[c]));
    }
    return soup.Build("Sphere");
}

Mesh Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 4);
    const int rings = std::max(segments / 2, 2);  // per hemisphere
    // Half the distance between the two cap centres. Height 2 and radius 0.5 give 0.5, putting the
    // poles at 1 and -1; a height below twice the radius gives 0 and the result is a sphere.
    const float straight = std::max(height * 0.5f - radius, 0.f);
    // Latitude rows from the top pole to the bottom pole; the equator row is doubled to make the straight part.
    std::vector<std::pair<float, float>> rows;  // (ring radius, y)
    for (int r = 0; r <= rings; ++r) {
        const float phi = 0.5f * std::numbers::pi_v<float> * r / rings;
        rows.emplace_back(radius * std::sin(phi), straight + radius * std::cos(phi));
    }
    for (int r = rings; r >= 0; --r) {
        const float phi = 0.5f * std::numbers::pi_v<float> * r / rings;
        rows.emplace_back(radius * std::sin(phi), -straight - radius * std::cos(phi));
    }
    Soup soup;
    for (size_t row = 0; row + 1 < rows.size(); ++row) {
        for (int i = 0; i < segments; ++i) {
            const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
            const Vector3 p00 = OnCircle(rows[row].first, a0, rows[row].second);
            const Vector3 p01 = OnCircle(rows[row].first, a1, rows[row].second);
            const Vector3 p10 = OnCircle(rows[row + 1].first, a0, rows[row + 1].second);
            const Vector3 p11 = OnCircle(rows[row + 1].first, a1, rows[row + 1].second);
            // At the top pole p00 and p01 coincide, and at the bottom p10 and p11 do, so one of
            // the two triangles collapses there and Soup drops it. Both collapse between the
            // equator rows when straight is 0.
            soup.Convex(p00, p10, p11, Vector3{0.f});
            soup.Convex(p00, p11, p01, Vector3{0.f});
        }
    }
    return soup.Build("Capsule");
}

Mesh Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto point = [&](int i, int j) {
        const float around = kTau * i / segments, tube = kTau * j / sides;
        const float ring = majorRadius + minorRadius * std::cos(tube);
        return Vector3{ring * std::cos(around), minorRadius * std::sin(tube), ring * std::sin(around)};
    };
    Soup soup;
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            const Vector3 p00 = point(i, j), p10 = point(i + 1, j), p11 = point(i + 1, j + 1), p01 = point(i, j + 1);
            const Vector3 centre = (p00 + p10 + p11 + p01) * 0.25f;
            // The nearest point on the circle through the middle of the tube. Measuring from it
            // gives an outward direction even on the hole side: with majorRadius 0.5, a face
            // centred at x 0.42 gets -0.08, towards the hole.
            const Vector3 axis = Math::Normalized(Vector3{centre.x, 0, centre.z}) * majorRadius;
            const Vector2 uv00{static_cast<float>(i) / segments, static_cast<float>(j) / sides};
            const Vector2 uv11{static_cast<float>(i + 1) / segments, static_cast<float>(j + 1) / sides};
            soup.Quad(p00, p10, p11, p01, centre - axis, uv00, {uv11.x, uv00.y}, uv11, {uv00.x, uv11.y});
        }
    }
    return soup.Build("Torus");
}

Mesh Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(segments, 3);
    auto uv = [&](const Vector3& p) { return Vector2{p.x / (2 * outerRadius) + 0.5f, p.z / (2 * outerRadius) + 0.5f}; };
    Soup soup;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        const Vector3 o0 = OnCircle(outerRadius, a0, 0), o1 = OnCircle(outerRadius, a1, 0);
        const Vector3 i0 = OnCircle(innerRadius, a0, 0), i1 = OnCircle(innerRadius, a1, 0);
        // With innerRadius 0 both inner points are the centre, so the second half of the quad
        // collapses and each segment is one triangle.
        soup.Quad(i0, o0, o1, i1, Math::Up, uv(i0), uv(o0), uv(o1), uv(i1));
    }
    return soup.Build(innerRadius > 0.f ? "Ring" : "Disc");
}

Mesh Plane(const Vector2& size, int cellsX, int cellsZ, const std::function<float(float, float)>& height) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    // Called again for every cell that touches a grid point, so height must return the same value
    // for the same x and z, or neighbouring cells would part.
    auto point = [&](int i, int j) {
        const float x = (static_cast<float>(i) / cellsX - 0.5f) * size.x;
        const float z = (static_cast<float>(j) / cellsZ - 0.5f) * size.y;
        return Vector3{x, height ? height(x, z) : 0.f, z};
    };
    auto uv = [&](int i, int j) { return Vector2{static_cast<float>(i) / cellsX, static_cast<float>(j) / cellsZ}; };
    Soup soup;
    for (int i = 0; i < cellsX; ++i) {
        for (int j = 0; j < cellsZ; ++j) {
            // Alternate the diagonal for an even facet pattern.
            if ((i + j) % 2 == 0) {
                // Quad cuts from its first to its third corner, so starting at (i, j) here and at
                // (i, j + 1) in the other branch turns the diagonal.
                soup.Quad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), Math::Up, uv(i, j),
                          uv(i, j + 1), uv(i + 1, j + 1), uv(i + 1, j));
            } else {
                soup.Quad(point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), point(i, j), Math::Up,
                          uv(i, j + 1), uv(i + 1, j + 1), uv(i + 1, j), uv(i, j));
            }
        }
    }
    return soup.Build("Plane");
}

Mesh Extrude(const std::vector<Vector2>& outline, float depth) {
    Soup soup;
    if (outline.size() < 3) return soup.Build("Extrusion");
    std::vector<Vector2> polygon = outline;
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Shoelace sum, twice the signed area. Only its sign matters: the unit square gives 2
        // counter-clockwise and -2 clockwise, and the latter is reversed because Triangulate and
        // the side walls expect counter-clockwise order.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    Vector2 lo = polygon.front(), hi = polygon.front();
    for (const Vector2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vector2 span = glm::max(hi - lo, Vector2{1e-6f});
    auto uv = [&](const Vector2& p) { return (p - lo) / span; };
    const float front = -depth * 0.5f, back = depth * 0.5f;
    for (const auto& [a, b, c] : Triangulate(polygon)) {
        for (float z : {front, back}) {
            // With a positive depth, z is negative at the front and positive at the back, so it
            // also tells Triangle which way the cap faces. Both caps take the same 2D triangles,
            // and Triangle reverses one of them.
            soup.Triangle(Vector3{polygon[a], z}, Vector3{polygon[b], z}, Vector3{polygon[c], z}, Vector3{0, 0, z},
                          uv(polygon[a]), uv(polygon[b]), uv(polygon[c]));
        }
    }
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const Vector2 edge = b - a;
        // For the bottom edge of a square, (1, 0), this gives (0, -1): downwards, away from the
        // shape.
        const Vector3 outward{edge.y, -edge.x, 0};  // right of the edge: outside for counter-clockwise
        soup.Quad(Vector3{a, front}, Vector3{b, front}, Vector3{b, back}, Vector3{a, back}, outward, {0, 0}, {1, 0},
                  {1, 1}, {0, 1});
    }
    return soup.Build("Extrusion");
}

Mesh Smoothed(Mesh mesh) {
    const std::vector<Vector3> normals = mesh.SmoothedNormals();
    std::vector<Vertex> vertices = mesh.Vertices();
    // SmoothedNormals returns one normal per vertex in the same order, so they pair up by position
    // and the index list stays valid.
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].normal = normals[i];
    mesh.SetGeometry(std::move(vertices), mesh.Indices());
    return mesh;
}

}  // namespace MeshFactory

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4& transform, const Color& color) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) turns to (0.5, 1, 0) before it is normalised. The matrix must be
    // invertible, so no axis may be scaled to 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A negative determinant means an odd number of mirrored axes, as with scale (-1, 1, 1); two
    // mirrored axes amount to a rotation and need no swap.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    const auto base = static_cast<uint32_t>(_vertices.size());
    for (Vertex vertex : part.Vertices()) {
        vertex.position = Vector3(transform * Vector4(vertex.position, 1.f));
        vertex.normal = Math::Normalized(normalMatrix * vertex.normal);
        const Color c = vertex.color.ToColor();
        // Channels multiply, so white vertices take the tint itself and colours painted earlier
        // are filtered by it.
        vertex.color = Rgba8(Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
        _vertices.push_back(vertex);
    }
    const auto& indices = part.Indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A mirroring transform turns the winding over; swap to keep the front faces outside.
        _indices.push_back(base + indices[i]);
        _indices.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        _indices.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale, const Color& color) {
    return Add(part, Math::TRS(position, rotation, scale), color);
}

Mesh MeshBuilder::Build(std::string name) const {
    // Copies the arrays, so the builder can take more parts and build again.
    Mesh mesh(_vertices, _indices);
    mesh.name = std::move(name);
    return mesh;
}
