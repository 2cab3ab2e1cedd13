// Builders of the reveal overlay: the overlay itself, its star effect, its opened chest, the camera of its 3D
// view, and the ads manager that opens chests.
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdsManager.h"
#include "game/prefabs/Prefabs.h"
#include "game/reveal/ChestOpening.h"
#include "game/reveal/OverlayHandler.h"
#include "game/reveal/StarParticles.h"
#include "game/ui/UIManager.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

// "OverlayHandler": names of the objects it works with, loaded before it:
//   "treasurePoint", "starParticle", "header", "price", "defaultViewPanel", "chestViewPanel", "claimButton",
//   "openChestButton", "loseChestButton", "panel", "backpackIcon", "clockwiseSun", "counterClockwiseSun",
//   "rounds" (a list, at least one), "duration" (seconds of the flight to the backpack, 0.5 when not set), and
//   optionally "chestOpening".
void BuildOverlayHandler(GameObject& root, const Json& data) {
    auto* overlay = root.AddComponent<OverlayHandler>();
    overlay->duration = Float(data, "duration", overlay->duration);
    overlay->treasurePoint = &Prefabs::Reference(root, data, "treasurePoint");
    overlay->starParticle = &Prefabs::Reference<StarParticles>(root, data, "starParticle", "star effect");
    overlay->header = &Prefabs::Reference<Text>(root, data, "header", "text");
    overlay->price = &Prefabs::Reference<Text>(root, data, "price", "text");
    overlay->defaultViewPanel = &Prefabs::Reference(root, data, "defaultViewPanel");
    overlay->chestViewPanel = &Prefabs::Reference(root, data, "chestViewPanel");
    overlay->claimButton = &Prefabs::Reference<Button>(root, data, "claimButton", "button");
    overlay->openChestButton = &Prefabs::Reference<Button>(root, data, "openChestButton", "button");
    overlay->loseChestButton = &Prefabs::Reference<Button>(root, data, "loseChestButton", "button");
    overlay->panel = &Prefabs::Reference<Image>(root, data, "panel", "image");
    overlay->backpackIcon = &Prefabs::Reference<Image>(root, data, "backpackIcon", "image");
    overlay->clockwiseSun = &Prefabs::Reference(root, data, "clockwiseSun");
    overlay->counterClockwiseSun = &Prefabs::Reference(root, data, "counterClockwiseSun");
    const Json& rounds = Member(data, "rounds");
    if (!rounds.is_array() || rounds.empty()) throw AssetError("field 'rounds': expected a list of at least one ring");
    for (const Json& name : rounds) {
        overlay->rounds.emplace_back(&Prefabs::Reference<Image>(root, Json{{"rounds", name}}, "rounds", "image"));
    }
    if (data.contains("chestOpening")) {
        overlay->chestOpening = &Prefabs::Reference<ChestOpening>(root, data, "chestOpening", "opened chest");
    }
}

// "ChestOpening": an opened chest, hidden until it plays. "body" and "lid" are "Model" data, the lid's parts
// placed from its "hinge" [x, y, z], where it turns open; "openAngle", "openSeconds", "vanishSeconds".
void BuildChestOpening(GameObject& root, const Json& data) {
    auto* opening = root.AddComponent<ChestOpening>();
    opening->openAngle = Float(data, "openAngle", opening->openAngle);
    opening->openSeconds = Float(data, "openSeconds", 0.f, 10.f);
    opening->vanishSeconds = Float(data, "vanishSeconds", 0.f, 10.f);
    auto addModel = [&root](const std::string& name, Transform& parent, const Json& model) {
        GameObject* part = root.GetWorld().CreateObject(name, &parent);
        part->SetLayer(root.Layer());
        TemplateRegistry::Make(name, "Model", model).build(*part, model);
        return part;
    };
    addModel("Body", root.transform(), Member(data, "body"));
    GameObject* hinge = root.GetWorld().CreateObject("Hinge", &root.transform());
    hinge->SetLayer(root.Layer());
    hinge->transform().SetLocalPosition(Vec3(data, "hinge"));
    addModel("Lid", hinge->transform(), Member(data, "lid"));
    opening->lid = hinge;
    root.SetActive(false);
}

// "StarParticles": a "UI" element (its "rect") holding "count" stars of "starSize" canvas units in "color",
// drawn with "sprite" ("Star" when not set); "lifetime", "innerRadius", "outerRadius", "spin" tune the motion.
void BuildStarParticles(GameObject& root, const Json& data) {
    TemplateRegistry::Make(root.Name(), "UI", data).build(root, data);
    auto* effect = root.AddComponent<StarParticles>();
    effect->lifetime = Float(data, "lifetime", effect->lifetime);
    effect->innerRadius = Float(data, "innerRadius", effect->innerRadius);
    effect->outerRadius = Float(data, "outerRadius", effect->outerRadius);
    effect->spin = Float(data, "spin", effect->spin);
    const int count = Int(data, "count");
    if (count < 1) throw AssetError("field 'count': a star effect needs at least one star");
    const float size = Float(data, "starSize");
    for (int i = 0; i < count; ++i) {
        GameObject* star = root.GetWorld().CreateObject(root.Name() + "Star" + std::to_string(i), &root.transform());
        star->SetLayer(root.Layer());
        star->AddComponent<RectTransform>()->sizeDelta = Vector2{size};
        auto* image = star->AddComponent<Image>();
        image->sprite = String(data, "sprite", "Star");
        image->color = Colour(data, "color", Color::White());
        image->raycastTarget = false;
        star->SetActive(false);
        effect->stars.emplace_back(image);
    }
}

// "OverlayCamera": the camera of the overlay's 3D view, drawn over the user interface on a cleared depth.
// "fieldOfView", "nearClipPlane", "farClipPlane", "depth"; "uiManager" (optional): the UI manager, loaded
// before it, that offers this camera to the overlay.
void BuildOverlayCamera(GameObject& root, const Json& data) {
    auto* camera = root.AddComponent<Camera>();
    camera->fieldOfView = Float(data, "fieldOfView", camera->fieldOfView);
    camera->nearClipPlane = Float(data, "nearClipPlane", camera->nearClipPlane);
    camera->farClipPlane = Float(data, "farClipPlane", camera->farClipPlane);
    camera->depth = Float(data, "depth", camera->depth);
    camera->clearFlags = CameraClear::Depth;
    camera->drawOverUserInterface = true;
    if (data.contains("uiManager")) {
        Prefabs::Reference<UIManager>(root, data, "uiManager", "UI manager").overlayCamera = camera;
    }
}

void BuildAdsManager(GameObject& root, const Json&) { root.AddComponent<AdsManager>(); }

}  // namespace

void RegisterRevealPrefabs() {
    TemplateRegistry::Register("OverlayHandler", BuildOverlayHandler);
    TemplateRegistry::Register("StarParticles", BuildStarParticles);
    TemplateRegistry::Register("ChestOpening", BuildChestOpening);
    TemplateRegistry::Register("OverlayCamera", BuildOverlayCamera);
    TemplateRegistry::Register("AdsManager", BuildAdsManager);
}
