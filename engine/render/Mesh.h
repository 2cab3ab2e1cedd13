#pragma once
// Triangle meshes on the CPU. Front faces wind clockwise seen from outside (the engine's left-handed view),
// so a face's normal is cross(b - a, c - a).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

/// An 8-bit RGBA colour, the form vertex colours take on the GPU.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba8() = default;
    explicit Rgba8(const Color& c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    bool operator==(const Rgba8&) const = default;
};

struct Vertex {
    Vector3 position{0.f};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0.f};
    Rgba8 color;
};

/// An axis-aligned box.
struct Bounds {
    Vector3 min{0.f};
    Vector3 max{0.f};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vector3& point) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    /// The box around this one after a transform.
    Bounds Transformed(const Matrix4& matrix) const;
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // A copy is a new mesh with its own GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    size_t TriangleCount() const { return _indices.size() / 3; }
    const Bounds& LocalBounds() const { return _bounds; }

    /// Replaces the geometry; bounds follow and the GPU copy is refreshed before the next draw.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    /// Normals averaged over vertices that share a position: the directions an outline pushes along.
    std::vector<Vector3> SmoothedNormals() const;

    /// Unique for the life of the process; with Version, the key of the GPU copy.
    uint64_t Id() const { return _id; }
    uint32_t Version() const { return _version; }

private:
    void RecalculateBounds();

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    uint64_t _id = NextId();
    uint32_t _version = 0;

    static uint64_t NextId();
};

using MeshPtr = std::shared_ptr<Mesh>;
