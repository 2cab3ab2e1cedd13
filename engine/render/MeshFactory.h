#pragma once
// Procedural low-poly meshes with flat normals and white vertex colours. Every shape is centred on the
// origin, its axis along y, unless said otherwise. Models are built from them with MeshBuilder.
#include <functional>
#include <vector>

#include "engine/render/Mesh.h"

namespace MeshFactory {

Mesh Box(const Vector3& size = Vector3{1.f});
/// A box whose edges and corners are rounded with `segments` facets per half edge.
Mesh RoundedBox(const Vector3& size, float radius, int segments = 2);
Mesh Cylinder(float radius = 0.5f, float height = 1.f, int segments = 12);
/// Base at -height/2, tip at +height/2.
Mesh Cone(float radius = 0.5f, float height = 1.f, int segments = 12);
/// An icosphere: 20 faces, times 4 per subdivision.
Mesh Sphere(float radius = 0.5f, int subdivisions = 1);
/// `height` includes both caps, as a standing pill.
Mesh Capsule(float radius = 0.5f, float height = 2.f, int segments = 10);
/// A ring lying in the xz plane around y.
Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int segments = 24, int sides = 6);
/// A flat ring (a disc when innerRadius is 0) in the xz plane, facing +y.
Mesh Ring(float innerRadius, float outerRadius, int segments = 32);
/// A grid in the xz plane facing +y, uv 0..1 over its size; `height` lifts each grid point.
Mesh Plane(const Vector2& size, int cellsX = 1, int cellsZ = 1,
           const std::function<float(float x, float z)>& height = nullptr);
/// A 2D outline in the xy plane (either winding, no self-crossings) extruded along z over `depth`.
Mesh Extrude(const std::vector<Vector2>& outline, float depth);

/// The same mesh shaded smoothly: normals averaged where faces meet.
Mesh Smoothed(Mesh mesh);

}  // namespace MeshFactory

/// Composes a model from parts: each part is placed, tinted through its vertex colours and merged into one
/// mesh, so a whole model costs one draw.
class MeshBuilder {
public:
    MeshBuilder& Add(const Mesh& part, const Matrix4& transform, const Color& color = Color::White());
    MeshBuilder& Add(const Mesh& part, const Vector3& position, const Quaternion& rotation = Math::Identity,
                     const Vector3& scale = Vector3{1.f}, const Color& color = Color::White());
    bool Empty() const { return _vertices.empty(); }
    Mesh Build(std::string name = {}) const;

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
};
