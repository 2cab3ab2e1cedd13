#pragma once
// Bakes a Detour navigation mesh with Recast from flat walkable quads and upright obstacle footprints.
// Ground-plane points are Vector2 {world x, world z}; y is up and Recast's y is the world's.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

class dtNavMesh;

struct NavMeshInput {
    struct Circle {
        Vector2 center{0.f};
        float radius = 0;
        bool operator==(const Circle&) const = default;
    };

    /// Walkable ground: each quad is four world points in order around it.
    std::vector<std::array<Vector3, 4>> surfaces;
    /// Obstacles stand over the whole height of the ground: convex quads (boxes) and circles.
    std::vector<std::array<Vector2, 4>> boxes;
    std::vector<Circle> circles;
    /// Agents keep this far from obstacles and from the edges of the ground.
    float agentRadius = 0.5f;
    /// Side of the square cells the ground is sampled in.
    float cellSize = 0.25f;

    bool operator==(const NavMeshInput&) const = default;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

namespace NavMeshBuilder {

/// The mesh, or nullptr with the reason in error.
NavMeshPtr Build(const NavMeshInput& input, std::string& error);

}  // namespace NavMeshBuilder
