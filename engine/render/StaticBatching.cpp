/*
 * Groups renderers by material and shadow flags, then bakes each group of two or more into one
 * mesh under the root. The sources are switched off as they are added, so the scenery is not drawn
 * twice.
 */
#include "engine/render/StaticBatching.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace StaticBatching {

int Combine(GameObject& root) {
    using Key = std::tuple<Material*, bool, bool>;
    std::map<Key, std::vector<MeshRenderer*>> groups;
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->mesh || !renderer->material) continue;
        groups[{renderer->material.get(), renderer->castShadows, renderer->receiveShadows}].push_back(renderer);
    }
    // Takes world positions into the root's space, because the merged mesh hangs below the root as
    // a child.
    const Matrix4 toRoot = root.transform().WorldToLocalMatrix();
    int made = 0;
    for (const auto& [key, renderers] : groups) {
        if (renderers.size() < 2) continue;
        MeshBuilder builder;
        for (MeshRenderer* renderer : renderers) {
            builder.Add(*renderer->mesh, toRoot * renderer->transform().LocalToWorldMatrix());
            // A disabled renderer fails the Enabled test above, so a later call does not merge it
            // a second time.
            renderer->SetEnabled(false);
        }
        GameObject* combined = root.GetWorld().CreateObject("Combined Mesh", &root.transform());
        combined->SetLayer(root.Layer());
        auto* renderer = combined->AddComponent<MeshRenderer>(std::make_shared<Mesh>(builder.Build("Combined Mesh")),
                                                              renderers.front()->material);
        renderer->castShadows = std::get<1>(key);
        renderer->receiveShadows = std::get<2>(key);
        ++made;
    }
    return made;
}

}  // namespace StaticBatching
