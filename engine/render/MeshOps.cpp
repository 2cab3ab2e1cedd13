/*
 * Reshapes, paints, assembles and splits meshes. The operations that change a mesh work on a copy
 * of its vertex list, because Mesh exposes its data read-only, and hand the result back through a
 * new Mesh or SetGeometry, which recomputes the bounds. The per-face operations write straight to
 * a triangle's three vertices, so they expect vertices that aren't shared between faces.
 */
#include "engine/render/MeshOps.h"

#include <algorithm>
#include <utility>

namespace MeshOps {

Mesh Refaceted(std::vector<Vertex> vertices, const std::vector<uint32_t>& indices) {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        const Vector3 normal = Math::Normalized(glm::cross(b.position - a.position, c.position - a.position));
        // Triangles are handled in index order, so a vertex shared by several would end with the
        // last one's normal.
        a.normal = b.normal = c.normal = normal;
    }
    return Mesh(std::move(vertices), indices);
}

Mesh Tapered(const Mesh& mesh, float top) {
    const Bounds bounds = mesh.LocalBounds();
    const float height = std::max(bounds.Size().y, 1e-6f);
    std::vector<Vertex> vertices = mesh.Vertices();
    for (Vertex& vertex : vertices) {
        const float t = (vertex.position.y - bounds.min.y) / height;
        // Runs from 1 at the bottom to top at the highest point: with top 0.5, halfway up gives
        // 0.75. Scaling is towards the line x = 0, z = 0, not the centre of the bounds.
        const float factor = 1.f + (top - 1.f) * t;
        vertex.position.x *= factor;
        vertex.position.z *= factor;
    }
    // The sides now slope differently, so the old normals no longer fit and are rebuilt.
    return Refaceted(std::move(vertices), mesh.Indices());
}

void PaintFaces(Mesh& mesh, const Paint& paint) {
    std::vector<Vertex> vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        const Rgba8 face(paint((a.position + b.position + c.position) / 3.f));
        a.color = b.color = c.color = face;
    }
    // indices refers to the mesh's own list; SetGeometry takes it by value, so it is copied before
    // the member is replaced.
    mesh.SetGeometry(std::move(vertices), indices);
}

void PaintVertices(Mesh& mesh, const Paint& paint) {
    std::vector<Vertex> vertices = mesh.Vertices();
    for (Vertex& vertex : vertices) vertex.color = Rgba8(paint(vertex.position));
    mesh.SetGeometry(std::move(vertices), mesh.Indices());
}

void AddFacingTriangle(std::vector<Vertex>& vertices, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                       const Color& color) {
    Vector3 normal = glm::cross(b - a, c - a);
    if (glm::dot(normal, outward) < 0.f) {
        std::swap(b, c);
        normal = -normal;
    }
    normal = Math::Normalized(normal);
    const Rgba8 packed(color);
    for (const Vector3& p : {a, b, c}) vertices.push_back({p, normal, Vector2{0.f}, packed});
}

Mesh TriangleSoup(std::vector<Vertex> vertices) {
    std::vector<uint32_t> indices(vertices.size());
    // Vertices form triangles three at a time in the order given, which is how AddFacingTriangle
    // appends them.
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return Mesh(std::move(vertices), std::move(indices));
}

std::vector<Mesh> Tiles(const Mesh& mesh, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const Bounds bounds = mesh.LocalBounds();
    const Vector3 size = glm::max(bounds.Size(), Vector3{1e-6f});
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    // A triangle goes whole to the tile under its centroid, so a tile may overhang its cell but no
    // triangle is cut.
    auto tileOf = [&](size_t triangle) {
        const Vector3 centroid =
            (vertices[indices[triangle]].position + vertices[indices[triangle + 1]].position +
             vertices[indices[triangle + 2]].position) / 3.f;
        const Vector3 at = (centroid - bounds.min) / size;
        // The clamp catches the far edge: with 4 columns, at.x = 1 gives 4 and becomes 3.
        const int column = std::clamp(static_cast<int>(at.x * static_cast<float>(columns)), 0, columns - 1);
        const int row = std::clamp(static_cast<int>(at.z * static_cast<float>(rows)), 0, rows - 1);
        return row * columns + column;
    };
    std::vector<std::vector<Vertex>> tileVertices(static_cast<size_t>(columns * rows));
    std::vector<std::vector<uint32_t>> tileIndices(tileVertices.size());
    // A vertex shared by triangles of one tile is shared in the tile too.
    std::vector<std::pair<int, uint32_t>> copied(vertices.size(), {-1, 0});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int tile = tileOf(i);
        auto& into = tileVertices[static_cast<size_t>(tile)];
        for (size_t k = 0; k < 3; ++k) {
            auto& [copiedTile, copiedIndex] = copied[indices[i + k]];
            // A different tile, or -1 for none yet, means the vertex needs a copy in the current
            // tile; copiedIndex is its place there, not in the source.
            if (copiedTile != tile) {
                copiedTile = tile;
                copiedIndex = static_cast<uint32_t>(into.size());
                into.push_back(vertices[indices[i + k]]);
            }
            tileIndices[static_cast<size_t>(tile)].push_back(copiedIndex);
        }
    }
    std::vector<Mesh> tiles;
    for (size_t tile = 0; tile < tileVertices.size(); ++tile) {
        // Empty tiles are left out, so a mesh's position in the result doesn't tell its column and
        // row.
        if (tileIndices[tile].empty()) continue;
        tiles.emplace_back(std::move(tileVertices[tile]), std::move(tileIndices[tile]));
        tiles.back().name = mesh.name;
    }
    return tiles;
}

}  // namespace MeshOps
