#pragma once
// Draws a mesh with a material at its object's transform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}

    MeshPtr mesh;
    /// Shared with every renderer that was given the same material.
    MaterialPtr material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// This renderer's own material: the shared one is copied the first time, so later changes touch
    /// this renderer only.
    const MaterialPtr& MaterialInstance();
    Bounds WorldBounds() const;

    /// Every enabled renderer whose object is active, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All() { return _all; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPtr _instance;
    static inline std::vector<MeshRenderer*> _all;
};
