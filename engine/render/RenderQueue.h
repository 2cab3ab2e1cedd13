#pragma once
// What one camera draws, in the order it is drawn, as instanced batches: opaque renderers grouped by shader,
// material and mesh (one draw per group); transparent ones back to front, neighbours with the same mesh and
// material merged; shadow casters grouped by mesh (and by whether they are two-sided).
// Headless: the GL backend only uploads and draws.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class Camera;

/// One mesh with one material at one or more placements.
struct DrawBatch {
    MeshPtr mesh;
    MaterialPtr material;  // nullptr in the shadow pass
    bool receiveShadows = true;
    /// Shadow pass: drawn with both faces (the material does not cull).
    bool twoSided = false;
    uint32_t firstInstance = 0;  // into the pass's instance matrices
    uint32_t instanceCount = 0;
};

/// A thing to draw, gathered from the renderer components.
struct DrawSource {
    MeshPtr mesh;
    MaterialPtr material;
    Matrix4 model{1.f};
    Bounds worldBounds;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

/// Bit n of the mask selects layer n.
inline bool LayerInMask(uint32_t mask, int layer) { return (mask & (1u << (layer & 31))) != 0; }

/// The six planes of a view-projection volume; a box outside any plane is culled.
class Frustum {
public:
    explicit Frustum(const Matrix4& viewProjection);
    bool Intersects(const Bounds& bounds) const;

private:
    Vector4 _planes[6];
};

/// Where cast shadows can be seen: a caster whose shadow, swept along the light down to `floor`, stays out of
/// this view throws none that is seen.
struct ShadowReceivers {
    Matrix4 viewProjection{1.f};
    Vector3 lightDirection{0, -1, 0};
    float floor = 0.f;
};

class RenderQueue {
public:
    /// What the enabled mesh renderers and trails of active objects draw.
    static std::vector<DrawSource> CollectSources();

    /// Culls `sources` for the camera's mask and view and builds its opaque and transparent batches.
    void Build(const Camera& camera, const std::vector<DrawSource>& sources);
    /// Builds the batches of the shadow casters on the layers of `layerMask` inside the light's view-projection
    /// volume whose shadows can fall on `receivers`.
    void BuildShadowCasters(const Matrix4& lightViewProjection, const std::vector<DrawSource>& sources,
                            uint32_t layerMask = ~0u, const std::optional<ShadowReceivers>& receivers = {});

    const std::vector<DrawBatch>& Opaque() const { return _opaque; }
    const std::vector<DrawBatch>& Transparent() const { return _transparent; }
    const std::vector<Matrix4>& Instances() const { return _instances; }
    const std::vector<DrawBatch>& ShadowCasters() const { return _shadow; }
    const std::vector<Matrix4>& ShadowInstances() const { return _shadowInstances; }

private:
    std::vector<DrawBatch> _opaque;
    std::vector<DrawBatch> _transparent;
    std::vector<Matrix4> _instances;
    std::vector<DrawBatch> _shadow;
    std::vector<Matrix4> _shadowInstances;
};
