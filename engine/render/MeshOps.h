#pragma once
// Operations on meshes that already exist: reshaping them, colouring them, and rebuilding flat normals.
// Shapes come from MeshFactory and are merged with MeshBuilder.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Mesh.h"

namespace MeshOps {

/// A colour for a point of a mesh, in the mesh's own space.
using Paint = std::function<Color(const Vector3& point)>;

/// The triangles of `indices` with flat normals computed again from the vertices' positions.
Mesh Refaceted(std::vector<Vertex> vertices, const std::vector<uint32_t>& indices);
/// Narrows a shape evenly (in x and z) from its foot to its top, which ends `top` times as wide: a cylinder
/// becomes a frustum. Normals are flat again afterwards.
Mesh Tapered(const Mesh& mesh, float top);
/// Colours each triangle of a triangle soup by `paint` at the triangle's centroid.
void PaintFaces(Mesh& mesh, const Paint& paint);
/// Colours each vertex by `paint` at its position.
void PaintVertices(Mesh& mesh, const Paint& paint);

/// Appends the triangle a, b, c wound to face `outward`, with its own flat normal.
void AddFacingTriangle(std::vector<Vertex>& vertices, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                       const Color& color);
/// A mesh of the triangles that every three vertices make, in order.
Mesh TriangleSoup(std::vector<Vertex> vertices);
/// The triangles of `mesh` cut into a grid of `columns` x `rows` tiles over its bounds in x and z, each
/// triangle in the tile that holds its centroid, so a camera can skip the tiles it does not see. Tiles keep
/// the mesh's coordinates and name; empty ones are left out.
std::vector<Mesh> Tiles(const Mesh& mesh, int columns, int rows);

}  // namespace MeshOps
