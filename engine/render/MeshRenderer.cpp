/*
 * Keeps the list of enabled renderers and gives each one world bounds and, on request, a private
 * material.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

const MaterialPtr& MeshRenderer::MaterialInstance() {
    // Assigning another material later makes the two pointers differ, so the next call copies that
    // one.
    if (!material || material != _instance) {
        _instance = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        material = _instance;
    }
    return material;
}

Bounds MeshRenderer::WorldBounds() const {
    const Vector3 position = transform().Position();
    if (!mesh) return {position, position};
    return mesh->LocalBounds().Transformed(transform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() { _all.push_back(this); }

void MeshRenderer::OnDisable() { std::erase(_all, this); }
