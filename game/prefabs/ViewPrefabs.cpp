// Builders of what follows the player on screen: the camera's controller, the palms that fade out of its way
// and the footprint trails.
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/player/CameraController.h"
#include "game/player/PalmMaterialController.h"
#include "game/player/TrailGenerator.h"
#include "game/prefabs/Prefabs.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

constexpr const char* kFootprints = "Footprints";

/// "mask": a list of layer numbers, each 0..31.
uint32_t LayerMask(const Json& data, std::string_view field) {
    const Json& layers = Prefabs::List(data, field);
    uint32_t mask = 0;
    for (const Json& layer : layers) {
        if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) {
            throw AssetError("field '" + std::string(field) + "': expected layer numbers 0 to 31");
        }
        mask |= 1u << layer.get<int>();
    }
    return mask;
}

// "CameraController": put on the virtual camera named by "camera". "player" (object), "startFOV", "targetFOV"
//   (degrees, while the backpack is not full and full), "mask" (layers the palm ray tests).
void BuildCameraController(GameObject& root, const Json& data) {
    GameObject& camera = Prefabs::Reference(root, data, "camera");
    if (!camera.GetComponent<VirtualCamera>()) {
        throw AssetError("field 'camera': '" + camera.Name() + "' is no virtual camera");
    }
    auto* controller = camera.AddComponent<CameraController>();
    controller->player = &Prefabs::Reference(root, data, "player");
    controller->startFOV = Float(data, "startFOV");
    controller->targetFOV = Float(data, "targetFOV");
    for (const float fov : {controller->startFOV, controller->targetFOV}) {
        if (!(fov > 0.f && fov < 180.f)) throw AssetError("fields 'startFOV', 'targetFOV': must lie in (0, 180)");
    }
    controller->mask = LayerMask(data, "mask");
}

// "PalmFading": every palm below the object named by "palms" gets a see-through stand-in of its material, blended
//   down to "alpha" while it stands between the camera and the player.
void BuildPalmFading(GameObject& root, const Json& data) {
    GameObject& palms = Prefabs::Reference(root, data, "palms");
    const float alpha = Float(data, "alpha");
    if (!(alpha >= 0.f && alpha <= 1.f)) throw AssetError("field 'alpha': must lie in [0, 1]");
    int found = 0;
    for (MeshRenderer* renderer : palms.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!renderer->material) continue;
        auto* palm = renderer->gameObject().AddComponent<PalmMaterialController>();
        auto seeThrough = std::make_shared<Material>(*renderer->material);
        seeThrough->blendMode = BlendMode::Transparent;
        palm->alphaMaterial = seeThrough;
        palm->seeThroughAlpha = alpha;
        ++found;
    }
    if (found == 0) throw AssetError("field 'palms': '" + palms.Name() + "' holds no palm");
}

// "Trail": footprints behind the character it is put under. "prefab" (this template's own name, for the trail
//   that replaces it), "clearTime", "time" (seconds a footprint lasts), "width", "color", "tiling" (pairs of
//   footprints per world unit), "height" above the ground, "minVertexDistance" (ground between two trail points).
void BuildTrail(GameObject& root, const Json& data) {
    if (!TextureLibrary::Has(kFootprints)) TextureLibrary::Register(kFootprints, ProceduralTextures::Footprints);
    root.transform().SetLocalPosition({0.f, Float(data, "height", 0.02f), 0.f});
    auto* trail = root.AddComponent<TrailRenderer>();
    trail->time = Float(data, "time");
    if (!(trail->time > 0.f)) throw AssetError("field 'time': must be above 0");
    const float width = Float(data, "width");
    if (!(width > 0.f)) throw AssetError("field 'width': must be above 0");
    trail->startWidth = trail->endWidth = width;
    trail->minVertexDistance = Float(data, "minVertexDistance", trail->minVertexDistance);
    if (!(trail->minVertexDistance > 0.f)) throw AssetError("field 'minVertexDistance': must be above 0");
    const Color colour = Colour(data, "color", Color{0.55f, 0.4f, 0.25f, 0.6f});
    trail->startColor = colour;
    trail->endColor = Color{colour.r, colour.g, colour.b, 0.f};
    trail->textureMode = TrailRenderer::TextureMode::Tile;
    auto material = MakeMaterial("Unlit");
    material->blendMode = BlendMode::Transparent;
    material->mainTexture = kFootprints;
    const float tiling = Float(data, "tiling", 1.f);
    if (!(tiling > 0.f)) throw AssetError("field 'tiling': must be above 0");
    material->mainTextureScale = {tiling, 1.f};
    trail->material = material;

    auto* generator = root.AddComponent<TrailGenerator>();
    generator->clearTime = Float(data, "clearTime");
    const std::string prefab = String(data, "prefab");
    if (!TemplateLibrary::Has(prefab)) throw AssetError("field 'prefab': no template '" + prefab + "'");
    generator->generatorPrefab = TemplateLibrary::Get(prefab);
}

}  // namespace

void RegisterViewPrefabs() {
    TemplateRegistry::Register("CameraController", BuildCameraController);
    TemplateRegistry::Register("PalmFading", BuildPalmFading);
    TemplateRegistry::Register("Trail", BuildTrail);
}
