#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

// The pipeline: the walkable quads fill a heightfield; obstacle footprints mark its cells
// unwalkable before erosion, so erosion keeps agents agentRadius clear of obstacles and of the ground's edges
// alike; then regions, contours and polygons, and one Detour tile. The ground is flat, so no detail mesh is
// built: Detour triangulates the polygons itself.

namespace {

// Heights only tell surfaces apart: obstacles stand over the whole height.
constexpr float kCellHeight = 0.1f;
constexpr float kAgentHeight = 2.f;
// Steps between neighbouring surfaces that agents still walk over.
constexpr float kMaxClimb = 0.4f;
constexpr float kMaxSimplificationError = 1.3f;  // in cells
// Islands smaller than this (in cells) are dropped.
constexpr int kMinRegionCells = 8 * 8;
// About 1 GB of heightfield at the worst; a finer grid is a setting mistake.
constexpr long long kMaxGridCells = 4096LL * 4096LL;
constexpr unsigned short kWalkableFlag = 1;
// A cell is blocked when the obstacle covers any of it, not only its centre: thin fences and posts thinner
// than a cell would otherwise leave gaps. Half a cell diagonal covers any cell the footprint touches.
constexpr float kHalfDiagonal = 0.70710678f;

template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* pointer) const { Free(pointer); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastFree<T, Free>>;

using Heightfield = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RecastPtr<rcPolyMesh, rcFreePolyMesh>;

struct Grid {
    float bmin[3];
    float bmax[3];
    int width = 0;
    int height = 0;
};

Grid Bounds(const NavMeshInput& input) {
    Grid grid;
    const Vector3& first = input.surfaces.front()[0];
    Vector3 low = first;
    Vector3 high = first;
    for (const auto& quad : input.surfaces) {
        for (const Vector3& corner : quad) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
    }
    // Room below the ground and a clear agent height above it.
    low.y -= 1.f;
    high.y += kAgentHeight + 1.f;
    for (int axis = 0; axis < 3; ++axis) {
        grid.bmin[axis] = low[axis];
        grid.bmax[axis] = high[axis];
    }
    rcCalcGridSize(grid.bmin, grid.bmax, input.cellSize, &grid.width, &grid.height);
    return grid;
}

/// The x range of cell centres on the row at z that lie in the convex quad; false when none do.
bool RowSpan(const std::array<Vector3, 4>& quad, float z, float& minX, float& maxX) {
    minX = std::numeric_limits<float>::max();
    maxX = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = quad[i];
        const Vector3& b = quad[(i + 1) % 4];
        if ((z < a.z && z < b.z) || (z > a.z && z > b.z)) continue;
        const float x = a.z == b.z ? a.x : a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z);
        const float otherX = a.z == b.z ? b.x : x;
        minX = std::min({minX, x, otherX});
        maxX = std::max({maxX, x, otherX});
    }
    return minX <= maxX;
}

/// Each cell whose centre lies in a walkable quad gets a walkable span at the quad's height. Quads are flat, so
/// this is what rasterizing their triangles gives, for a fraction of the work.
bool AddGround(rcContext& context, const NavMeshInput& input, rcHeightfield& field) {
    const float cell = field.cs;
    for (const auto& quad : input.surfaces) {
        const int bottom = static_cast<int>(std::floor((quad[0].y - field.bmin[1]) / field.ch));
        const auto low = static_cast<unsigned short>(std::clamp(bottom, 0, RC_SPAN_MAX_HEIGHT - 1));
        const auto high = static_cast<unsigned short>(low + 1);
        for (int row = 0; row < field.height; ++row) {
            float minX = 0;
            float maxX = 0;
            if (!RowSpan(quad, field.bmin[2] + (row + 0.5f) * cell, minX, maxX)) continue;
            // Columns whose centres, at (column + 0.5) cells, lie within [minX, maxX].
            const int first = static_cast<int>(std::ceil((minX - field.bmin[0]) / cell - 0.5f));
            const int last = static_cast<int>(std::floor((maxX - field.bmin[0]) / cell - 0.5f));
            for (int column = std::max(first, 0); column <= std::min(last, field.width - 1); ++column) {
                if (!rcAddSpan(&context, field, column, row, low, high, RC_WALKABLE_AREA, 1)) return false;
            }
        }
    }
    return true;
}

void MarkObstacles(rcContext& context, const NavMeshInput& input, rcCompactHeightfield& compact) {
    const float low = compact.bmin[1];
    const float high = compact.bmax[1];
    const float grow = input.cellSize * kHalfDiagonal;
    for (const auto& box : input.boxes) {
        float corners[12];
        for (int i = 0; i < 4; ++i) {
            corners[i * 3 + 0] = box[i].x;
            corners[i * 3 + 1] = low;
            corners[i * 3 + 2] = box[i].y;
        }
        float grown[8 * 3];
        const int count = rcOffsetPoly(corners, 4, grow, grown, 8);
        if (count >= 3) {
            rcMarkConvexPolyArea(&context, grown, count, low, high, RC_NULL_AREA, compact);
        } else {
            rcMarkConvexPolyArea(&context, corners, 4, low, high, RC_NULL_AREA, compact);
        }
    }
    for (const NavMeshInput::Circle& circle : input.circles) {
        const float base[3] = {circle.center.x, low, circle.center.y};
        rcMarkCylinderArea(&context, base, circle.radius + grow, high - low, RC_NULL_AREA, compact);
    }
}

/// Heightfield to polygons; error says which step failed.
PolyMesh BuildPolygons(rcContext& context, const NavMeshInput& input, const Grid& grid, std::string& error) {
    const int walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
    const int walkableClimb = static_cast<int>(std::floor(kMaxClimb / kCellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(input.agentRadius / input.cellSize));

    Heightfield field(rcAllocHeightfield());
    if (!field || !rcCreateHeightfield(&context, *field, grid.width, grid.height, grid.bmin, grid.bmax,
                                       input.cellSize, kCellHeight) ||
        !AddGround(context, input, *field)) {
        error = "could not rasterize the walkable surfaces";
        return nullptr;
    }
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *field, *compact)) {
        error = "could not build the compact heightfield";
        return nullptr;
    }
    field.reset();
    MarkObstacles(context, input, *compact);
    // Layer partitioning: the watershed's distance field costs three times the rest of the bake on wide open
    // ground, and monotone strips make long corridors that cost the crowd's steering more every step.
    if (!rcErodeWalkableArea(&context, walkableRadius, *compact) ||
        !rcBuildLayerRegions(&context, *compact, 0, kMinRegionCells)) {
        error = "could not partition the walkable area";
        return nullptr;
    }
    // Long border edges are kept whole: splitting them makes more and smaller polygons, so longer corridors.
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, kMaxSimplificationError, 0, *contours)) {
        error = "could not trace the walkable area";
        return nullptr;
    }
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons)) {
        error = "could not build the walkable polygons";
        return nullptr;
    }
    return polygons;
}

NavMeshPtr CreateDetourMesh(const NavMeshInput& input, rcPolyMesh& polygons, std::string& error) {
    for (int i = 0; i < polygons.npolys; ++i) {
        polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = input.agentRadius;
    params.walkableClimb = kMaxClimb;
    std::copy(polygons.bmin, polygons.bmin + 3, params.bmin);
    std::copy(polygons.bmax, polygons.bmax + 3, params.bmax);
    params.cs = polygons.cs;
    params.ch = polygons.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not build the navigation mesh data";
        return nullptr;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "could not load the navigation mesh";
        return nullptr;
    }
    return mesh;
}

std::string Text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr NavMeshBuilder::Build(const NavMeshInput& input, std::string& error) {
    if (input.surfaces.empty()) {
        error = "no walkable surface";
        return nullptr;
    }
    if (!(input.cellSize > 0) || !(input.agentRadius >= 0)) {
        error = "the cell size must be above 0 and the agent radius at least 0";
        return nullptr;
    }
    const Grid grid = Bounds(input);
    if (grid.width <= 0 || grid.height <= 0 ||
        static_cast<long long>(grid.width) * grid.height > kMaxGridCells) {
        error = "the walkable surfaces make a grid of " + std::to_string(grid.width) + " x " +
                std::to_string(grid.height) + " cells; a larger cell size is needed";
        return nullptr;
    }
    // No logging or timing of the build steps.
    rcContext context(false);
    PolyMesh polygons = BuildPolygons(context, input, grid, error);
    if (!polygons) return nullptr;
    if (polygons->npolys == 0) {
        error = "the walkable surfaces leave no room for an agent of radius " + Text(input.agentRadius);
        return nullptr;
    }
    return CreateDetourMesh(input, *polygons, error);
}
