/*
 * Holds triangle geometry on the CPU and keeps its bounds and version in step with it. Vertices
 * and indices enter through SetGeometry, which also serves the geometry constructor, or through
 * copies and moves that carry the bounds along. SetGeometry and both assignments raise the version
 * while the id stays, so a cache keyed by the pair sees the change.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

namespace {
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }
}  // namespace

Rgba8::Rgba8(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

bool Bounds::Contains(const Vector3& point) const {
    return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

void Bounds::Encapsulate(const Vector3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    // Centre and extents through the absolute matrix: exact for boxes, cheap.
    const Vector3 center = Vector3(matrix * Vector4(Center(), 1.f));
    const Vector3 extents = Extents();
    Vector3 out{0.f};
    // Each matrix column is where one axis goes, and absolute values add up the reach of all
    // three. A unit cube turned 45 degrees about y gets 0.707 * 0.5 twice, so its x extent grows
    // from 0.5 to 0.707.
    for (int axis = 0; axis < 3; ++axis) out += glm::abs(Vector3(matrix[axis])) * extents[axis];
    return {center - out, center + out};
}

uint64_t Mesh::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    SetGeometry(std::move(vertices), std::move(indices));
}

// The list omits _id and _version, so their default initialisers run: a fresh id and version 0.
Mesh::Mesh(const Mesh& other)
    : name(other.name), _vertices(other._vertices), _indices(other._indices), _bounds(other._bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        name = other.name;
        _vertices = other._vertices;
        _indices = other._indices;
        _bounds = other._bounds;
        // The target keeps its id, so without this step the old key would still match the new
        // geometry.
        ++_version;
    }
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : name(std::move(other.name)),
      _vertices(std::move(other._vertices)),
      _indices(std::move(other._indices)),
      _bounds(other._bounds) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        name = std::move(other.name);
        _vertices = std::move(other._vertices);
        _indices = std::move(other._indices);
        _bounds = other._bounds;
        ++_version;
    }
    return *this;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    RecalculateBounds();
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from the default box instead would pull the origin in: a mesh spanning 5 to 6 would
    // report 0 to 6.
    _bounds = {_vertices.front().position, _vertices.front().position};
    for (const Vertex& vertex : _vertices) _bounds.Encapsulate(vertex.position);
}

std::vector<Vector3> Mesh::SmoothedNormals() const {
    // Weld by position quantised to 0.1 mm; each distinct face direction counts once, so a box corner
    // points along the diagonal whatever the triangulation.
    struct KeyHash {
        size_t operator()(const glm::ivec3& k) const {
            return (static_cast<size_t>(k.x) * 73856093u) ^ (static_cast<size_t>(k.y) * 19349663u) ^
                   (static_cast<size_t>(k.z) * 83492791u);
        }
    };
    auto key = [](const Vector3& p) { return glm::ivec3(glm::round(p * 10000.f)); };
    std::unordered_map<glm::ivec3, std::vector<Vector3>, KeyHash> directions;
    for (const Vertex& vertex : _vertices) {
        auto& seen = directions[key(vertex.position)];
        // Relies on unit normals: 0.999 is about 2.6 degrees, so near-equal directions count as
        // one.
        const bool known = std::any_of(seen.begin(), seen.end(),
                                       [&](const Vector3& n) { return glm::dot(n, vertex.normal) > 0.999f; });
        if (!known) seen.push_back(vertex.normal);
    }
    std::vector<Vector3> normals;
    normals.reserve(_vertices.size());
    for (const Vertex& vertex : _vertices) {
        Vector3 sum{0.f};
        for (const Vector3& n : directions[key(vertex.position)]) sum += n;
        const Vector3 smooth = Math::Normalized(sum);
        // Opposite normals can cancel to zero, which leaves no direction to use, so the vertex
        // keeps its own.
        normals.push_back(smooth == Vector3{0.f} ? vertex.normal : smooth);
    }
    return normals;
}
