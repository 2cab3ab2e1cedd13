#pragma once
// Template builders of the game, registered with TemplateRegistry by name for the scene files.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneFile.h"

/// "Player", "FollowCamera", "MainCamera", "TriggerVolume", "MoveHint".
void RegisterPlayerPrefabs();
/// "UI" (rectangles, canvases, images, texts, buttons), "Joystick", "UIManager", "ButtonAnimator", "Curtain".
void RegisterUiPrefabs();
/// "TreasurePoint", "SpawnZone", "SpawnZoneManager", "TreasureDetector", "WaveDetector", "RangeDetector",
/// "WaveSegment", "Treasure", "TreasureManager", "Hole", "DiggingHandler", "TutorialManager", "TargetPointer",
/// "PlayerUIController".
void RegisterHuntPrefabs();
/// "Backpack", "Cash", "PoolManager", "CashContainer", "Shop", "ShopDoor", "Arrow", "IconNotify", "HomePoint".
void RegisterTradePrefabs();
/// "Bungalow".
void RegisterBuildingPrefabs();
/// "PurchasingArea", "MoneyStack", "MoneyItem", "Burst", "SaveManager".
void RegisterAreaPrefabs();
/// "OverlayHandler", "StarParticles", "ChestOpening", "OverlayCamera", "AdsManager".
void RegisterRevealPrefabs();
/// The beach scenery: "Sunlight", "Ground", "Water", "Model", "PalmTree", "Group".
void RegisterBeachPrefabs();
/// The population: "NavMeshSurface", "Customer", "Visitor", "Swimmer", "AIManager".
void RegisterPopulationPrefabs();
/// What follows the player on screen: "CameraController", "PalmFading", "Trail".
void RegisterViewPrefabs();

class TreasureDetector;

namespace Prefabs {

/// The member `field` of `data`, which must be a list. Throws AssetError naming the field.
inline const nlohmann::json& List(const nlohmann::json& data, std::string_view field) {
    const nlohmann::json& value = SceneData::Member(data, field);
    if (!value.is_array()) throw AssetError("field '" + std::string(field) + "': expected a list");
    return value;
}

/// A low-poly model from its parts: [ { "shape" (box, roundedBox, cylinder, cone, sphere, capsule, torus),
/// "position", "rotation", "size", "color", shape options }, ... ]. Throws AssetError for an empty list.
Mesh Model(const nlohmann::json& parts, const std::string& name);

/// The detector core of every variant: tag, trigger volume, reach, sector and range cone (see HuntPrefabs.cpp).
void SetUpDetector(GameObject& root, const nlohmann::json& data, TreasureDetector& detector);

/// The object named by the text `field` of `data`, loaded before `root`. Throws AssetError naming the field.
inline GameObject& Reference(GameObject& root, const nlohmann::json& data, std::string_view field) {
    const std::string name = SceneData::String(data, field);
    GameObject* object = FindSceneObject(root.GetWorld(), name);
    if (!object) throw AssetError("field '" + std::string(field) + "': no object '" + name + "' is loaded before it");
    return *object;
}

/// The component T of the object named by `field`. Throws AssetError naming the field.
template <class T>
T& Reference(GameObject& root, const nlohmann::json& data, std::string_view field, std::string_view kind) {
    GameObject& object = Reference(root, data, field);
    T* component = object.GetComponent<T>();
    if (!component) {
        throw AssetError("field '" + std::string(field) + "': object '" + object.Name() + "' has no " +
                         std::string(kind));
    }
    return *component;
}

}  // namespace Prefabs
