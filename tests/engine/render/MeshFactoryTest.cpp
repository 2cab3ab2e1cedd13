/*
 * Checks the generated meshes by geometry instead of by stored vertex lists, so the shapes may be
 * built differently as long as the rules hold. Front faces are clockwise: cross(b - a, c - a) must
 * point the same way as the stored normal, and on convex shapes away from the centre. Areas,
 * bounds and triangle counts are compared with values worked out by hand. The later tests cover
 * cutting a mesh into tiles, merging parts, smoothing normals and transforming bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshOps.h"

namespace {

struct ShapeCase {
    std::string name;
    std::function<Mesh()> make;
    Vector3 size;  // expected bounds size
    bool convex;   // every face looks away from the origin
};

// An outline with one inward corner, at (1, 1). Its area is 2 * 1 for the foot plus 1 * 1 for the
// upright, 3 in all.
std::vector<Vector2> LShape() { return {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; }

// The convex flag is off for the torus, whose inner side faces its own hole, and for the L. It is
// off for the flat shapes too: their triangles lie in a plane through the origin, so face and
// centroid are at right angles and the dot product is 0.
std::vector<ShapeCase> Shapes() {
    return {
        {"Box", [] { return MeshFactory::Box({2, 1, 3}); }, {2, 1, 3}, true},
        {"RoundedBox", [] { return MeshFactory::RoundedBox({2, 1, 3}, 0.3f, 2); }, {2, 1, 3}, true},
        {"Cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.f, 16); }, {1, 2, 1}, true},
        {"Cone", [] { return MeshFactory::Cone(0.5f, 1.f, 8); }, {1, 1, 0}, true},
        {"Sphere", [] { return MeshFactory::Sphere(1.f, 2); }, {2, 2, 2}, true},
        {"Capsule", [] { return MeshFactory::Capsule(0.5f, 2.f, 10); }, {1, 2, 0}, true},
        {"Torus", [] { return MeshFactory::Torus(1.f, 0.25f, 24, 8); }, {2.5f, 0.5f, 2.5f}, false},
        {"Ring", [] { return MeshFactory::Ring(0.8f, 1.f, 32); }, {2, 0, 2}, false},
        {"Plane", [] { return MeshFactory::Plane({4, 6}, 4, 6); }, {4, 0, 6}, false},
        {"Extrusion", [] { return MeshFactory::Extrude(LShape(), 0.5f); }, {2, 2, 0.5f}, false},
    };
}

TEST(MeshFactoryTest, ShapesAreWellFormedAndFaceOutwards) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const Mesh mesh = shape.make();
        ASSERT_GT(mesh.TriangleCount(), 0u);
        ASSERT_EQ(mesh.Indices().size() % 3, 0u);
        const auto& v = mesh.Vertices();
        for (size_t i = 0; i < mesh.Indices().size(); i += 3) {
            const uint32_t ia = mesh.Indices()[i], ib = mesh.Indices()[i + 1], ic = mesh.Indices()[i + 2];
            // This has to stop the test before the indices are used to read vertices below.
            ASSERT_LT(std::max({ia, ib, ic}), v.size());
            // Clockwise front faces: the stored normal is cross(b - a, c - a).
            const Vector3 face =
                glm::normalize(glm::cross(v[ib].position - v[ia].position, v[ic].position - v[ia].position));
            // The normal may be off by about 2.5 degrees at most. A triangle without area fails as
            // well, because normalizing a zero vector gives NaN and no comparison with NaN holds.
            EXPECT_GT(glm::dot(face, v[ia].normal), 0.999f) << "triangle " << i / 3;
            if (shape.convex) {
                const Vector3 centroid = (v[ia].position + v[ib].position + v[ic].position) / 3.f;
                EXPECT_GT(glm::dot(face, centroid), 0.f) << "triangle " << i / 3 << " faces inwards";
            }
        }
        const Vector3 size = mesh.LocalBounds().Size();
        // Round shapes with an odd number of sides across z are narrower there: size z 0 skips the check.
        EXPECT_NEAR(size.x, shape.size.x, 1e-4f);
        EXPECT_NEAR(size.y, shape.size.y, 1e-4f);
        if (shape.size.z > 0) {
            EXPECT_NEAR(size.z, shape.size.z, 1e-3f);
        }
    }
}

TEST(MeshFactoryTest, FlatShapesFaceUp) {
    // An inner radius of 0 closes the ring to a full disc, which must not produce broken normals
    // at the centre.
    for (const Mesh& mesh : {MeshFactory::Ring(0.5f, 1.f), MeshFactory::Ring(0.f, 1.f), MeshFactory::Plane({2, 2}, 3, 3)}) {
        for (const Vertex& vertex : mesh.Vertices()) EXPECT_NEAR(vertex.normal.y, 1.f, 1e-5f);
    }
}

TEST(MeshFactoryTest, ExtrusionOfConcaveOutlineCoversItsArea) {
    // Either winding gives the same solid; each cap covers the L's area of 3.
    for (bool reversed : {false, true}) {
        std::vector<Vector2> outline = LShape();
        if (reversed) std::reverse(outline.begin(), outline.end());
        const Mesh mesh = MeshFactory::Extrude(outline, 1.f);
        // Each cap of n points takes n - 2 triangles and each side edge two. For the six points of
        // the L that is 2 * 4 + 2 * 6 = 20.
        EXPECT_EQ(mesh.TriangleCount(), 2u * (outline.size() - 2) + 2u * outline.size());
        float frontArea = 0;
        const auto& v = mesh.Vertices();
        for (size_t i = 0; i < mesh.Indices().size(); i += 3) {
            const Vector3& a = v[mesh.Indices()[i]].position;
            // Only the front cap looks towards -z. The sides have a normal with z 0 and the back
            // cap one with z 1, so both are skipped and the sum is the area of one cap.
            if (v[mesh.Indices()[i]].normal.z > -0.5f) continue;
            const Vector3 cross = glm::cross(v[mesh.Indices()[i + 1]].position - a, v[mesh.Indices()[i + 2]].position - a);
            frontArea += glm::length(cross) * 0.5f;
        }
        EXPECT_NEAR(frontArea, 3.f, 1e-4f);
    }
}

TEST(MeshFactoryTest, PlaneFollowsHeightFunction) {
    const Mesh mesh = MeshFactory::Plane({10, 10}, 10, 10, [](float x, float z) { return 0.1f * x + 0.2f * z; });
    for (const Vertex& vertex : mesh.Vertices()) {
        EXPECT_NEAR(vertex.position.y, 0.1f * vertex.position.x + 0.2f * vertex.position.z, 1e-5f);
        // The slope is 0.1 along x and 0.2 along z, so the true normal has y = 1 / sqrt(1.05),
        // about 0.976.
        EXPECT_GT(vertex.normal.y, 0.9f);
    }
}

TEST(MeshOpsTest, TilesHoldEveryTriangleOnceInItsOwnPartOfTheGrid) {
    const Mesh plane = MeshFactory::Plane({40, 20}, 8, 4);
    // The cells are 5 x 5, so four by two tiles of 10 x 10 hold two by two whole cells each and no
    // triangle crosses a tile border.
    const std::vector<Mesh> tiles = MeshOps::Tiles(plane, 4, 2);
    ASSERT_EQ(tiles.size(), 8u);
    size_t triangles = 0;
    for (const Mesh& tile : tiles) {
        triangles += tile.TriangleCount();
        EXPECT_NEAR(tile.LocalBounds().Size().x, 10.f, 1e-4f);
        EXPECT_NEAR(tile.LocalBounds().Size().z, 10.f, 1e-4f);
    }
    EXPECT_EQ(triangles, plane.TriangleCount());
    // A single tile must keep the vertex count, so vertices shared by triangles stay shared and
    // are not doubled.
    EXPECT_EQ(MeshOps::Tiles(plane, 1, 1).front().Vertices().size(), plane.Vertices().size());
    EXPECT_LT(MeshOps::Tiles(plane, 100, 1).size(), 100u) << "tiles holding no triangle are left out";
}

TEST(MeshFactoryTest, SmoothedSphereHasRadialNormals) {
    const Mesh sphere = MeshFactory::Smoothed(MeshFactory::Sphere(2.f, 2));
    for (const Vertex& vertex : sphere.Vertices()) {
        // The sphere is centred on the origin, so the direction of a vertex is also its ideal
        // smooth normal.
        EXPECT_GT(glm::dot(vertex.normal, glm::normalize(vertex.position)), 0.9999f);
    }
}

TEST(MeshBuilderTest, MergesPlacedTintedPartsAndKeepsMirroredPartsOutward) {
    MeshBuilder builder;
    const Mesh box = MeshFactory::Box();
    builder.Add(box, Vector3{0, 1, 0}, Math::Identity, Vector3{1.f}, Color{1, 0, 0, 1});
    // The scale of -1 along x mirrors the box, which reverses the winding of its triangles. The
    // builder has to turn them back, or the face checks below would find them pointing inwards.
    builder.Add(box, Math::TRS(Vector3{3, 0, 0}, Math::Identity, Vector3{-1, 1, 1}), Color{0, 0, 1, 1});
    const Mesh model = builder.Build("Model");
    EXPECT_EQ(model.name, "Model");
    EXPECT_EQ(model.TriangleCount(), 2 * box.TriangleCount());
    EXPECT_EQ(model.Vertices().front().color, Rgba8(Color{1, 0, 0, 1}));
    EXPECT_EQ(model.Vertices().back().color, Rgba8(Color{0, 0, 1, 1}));
    // The first box is raised to y 0.5 to 1.5, so the lowest point comes from the second one at
    // -0.5. That one spans x 2.5 to 3.5, which gives the right edge.
    EXPECT_NEAR(model.LocalBounds().min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(model.LocalBounds().max.x, 3.5f, 1e-5f);
    const auto& v = model.Vertices();
    for (size_t i = 0; i < model.Indices().size(); i += 3) {
        const Vector3 a = v[model.Indices()[i]].position, b = v[model.Indices()[i + 1]].position,
                      c = v[model.Indices()[i + 2]].position;
        const Vector3 face = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(face, v[model.Indices()[i]].normal), 0.999f);
        // Parts keep the order in which they were added, so the first box's share of triangles
        // belongs to the centre (0, 1, 0) and the rest to (3, 0, 0).
        const Vector3 partCentre = i / 3 < box.TriangleCount() ? Vector3{0, 1, 0} : Vector3{3, 0, 0};
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.f - partCentre), 0.f);
    }
}

TEST(MeshTest, CopiesAreNewMeshesAndChangesBumpTheVersion) {
    Mesh mesh = MeshFactory::Box();
    const Mesh copy = mesh;
    EXPECT_NE(copy.Id(), mesh.Id());
    const uint32_t version = mesh.Version();
    // Vertices and indices come from two separate spheres; they fit together because the same call
    // builds the same geometry.
    mesh.SetGeometry(MeshFactory::Sphere().Vertices(), MeshFactory::Sphere().Indices());
    EXPECT_GT(mesh.Version(), version);
    EXPECT_NEAR(mesh.LocalBounds().Size().x, 1.f, 1e-4f);
}

TEST(MeshTest, SmoothedNormalsOfABoxCornerPointAlongTheDiagonal) {
    const Mesh box = MeshFactory::Box();
    const std::vector<Vector3> normals = box.SmoothedNormals();
    for (size_t i = 0; i < normals.size(); ++i) {
        // The sign of each coordinate gives the corner's diagonal: (0.5, 0.5, -0.5) becomes (1, 1,
        // -1) / sqrt(3). The vertices at one corner carry the normals of different faces, and all
        // must get this one direction.
        const Vector3 expected = glm::normalize(glm::sign(box.Vertices()[i].position));
        EXPECT_GT(glm::dot(normals[i], expected), 0.9999f);
    }
}

TEST(BoundsTest, TransformedBoxEnclosesTheTurnedCorners) {
    const Bounds unit{Vector3{-0.5f}, Vector3{0.5f}};
    const Bounds turned = unit.Transformed(Math::TRS({10, 0, 0}, Math::Euler(0, 45, 0), Vector3{2.f}));
    EXPECT_NEAR(turned.Center().x, 10.f, 1e-5f);
    // The scale of 2 makes the half size 1. Turned by 45 degrees about y, a corner reaches cos 45
    // + sin 45 = sqrt(2) along x, while the height stays at 1.
    EXPECT_NEAR(turned.Extents().x, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(turned.Extents().y, 1.f, 1e-5f);
}

}  // namespace
