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
        const float factor = 1.f + (top - 1.f) * t;
        vertex.position.x *= factor;
        vertex.position.z *= factor;
    }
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
    for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return Mesh(std::move(vertices), std::move(indices));
}

}  // namespace MeshOps
