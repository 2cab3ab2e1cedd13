// Builders of the trade: the backpack that carries the finds, the shop counter, the cash grid, the cash bundles
// and their pool, and the pointers that lead back to the shop.
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/prefabs/Prefabs.h"
#include "game/trade/Arrow.h"
#include "game/trade/Backpack.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/trade/HomePoint.h"
#include "game/trade/IconNotify.h"
#include "game/trade/PoolManager.h"
#include "game/trade/ProductsList.h"
#include "game/trade/Shop.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

/// Builds `object` with another registered builder, e.g. a "Model" or a "UI" element.
void BuildWith(std::string_view builder, GameObject& object, const Json& data) {
    const Template made = TemplateRegistry::Make(object.Name(), std::string(builder), data);
    if (!made) throw AssetError("builder '" + std::string(builder) + "' is not registered");
    made.build(object, made.Data());
}

/// A child of `root` named `name`, built by the "Model" builder from `data`.
GameObject& AddModel(GameObject& root, const char* name, const Json& data) {
    GameObject* model = root.GetWorld().CreateObject(name, &root.transform());
    BuildWith("Model", *model, data);
    return *model;
}

/// A trigger volume of `radius` on the object itself, so that its own components hear what it touches.
void AddTriggerSphere(GameObject& root, float radius) {
    auto* volume = root.AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = radius;
}

// "Backpack": "capacity" (until the saved level is applied), "backpackText" (object with a text),
// "volumeRadius" (its trigger volume, which notices the shop's).
void BuildBackpack(GameObject& root, const Json& data) {
    auto* backpack = root.AddComponent<Backpack>();
    backpack->capacity = Int(data, "capacity");
    backpack->backpackText = &Prefabs::Reference<Text>(root, data, "backpackText", "Text");
    AddTriggerSphere(root, Float(data, "volumeRadius"));
}

// "Cash": a cash bundle. "type" (the product kind's value, 2 for cash), "model" (data of a "Model").
void BuildCash(GameObject& root, const Json& data) {
    auto* cash = root.AddComponent<Products::Cash>();
    const int value = Int(data, "type");
    const std::optional<Products::ProductType> kind = Products::ProductTypeFromValue(value);
    if (!kind) throw AssetError("field 'type': no product kind has the value " + std::to_string(value));
    cash->type = *kind;
    AddModel(root, "Model", Member(data, "model"));
}

// "PoolManager": the pool of cash bundles, made from the catalogue "Data/ProductsList" (read here, so that a
// broken catalogue stops the scene from loading).
void BuildPoolManager(GameObject& root, const Json&) {
    ProductsList::Instance();
    root.AddComponent<PoolManager>();
}

// "CashContainer": the cash grid. "rows", "columns" (at least 1 each), "startMoneyCont", "volume" [x, z] (the
// trigger volume tagged "CashContainer"), "mat" (optional data of a "Model" under the grid).
void BuildCashContainer(GameObject& root, const Json& data) {
    auto* grid = root.AddComponent<CashContainer>();
    grid->rows = Int(data, "rows");
    grid->columns = Int(data, "columns");
    if (grid->rows < 1) throw AssetError("field 'rows': must be at least 1");
    if (grid->columns < 1) throw AssetError("field 'columns': must be at least 1");
    grid->startMoneyCont = Int(data, "startMoneyCont", 0);
    root.SetTag(CashContainer::kTag);
    const Vector2 size = Vec2(data, "volume", Vector2{0.f});
    if (!(size.x > 0.f && size.y > 0.f && size.x <= 1e4f && size.y <= 1e4f))
        throw AssetError("field 'volume': needs a positive size [x, z], at most 10000");
    auto* volume = root.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {size.x, 1.f, size.y};
    if (data.contains("mat")) AddModel(root, "Mat", data["mat"]);
}

// "Shop": the counter. "points" (local positions of the display points, in slot order), "customerPoint",
// "shopPoint" and "cashContainer" (objects loaded before it; the last with a cash grid).
void BuildShop(GameObject& root, const Json& data) {
    auto* shop = root.AddComponent<Shop>();
    const Json& points = Prefabs::List(data, "points");
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* point = root.GetWorld().CreateObject("Point" + std::to_string(i), &root.transform());
        point->transform().SetLocalPosition(ToVec3(points[i], "points"));
        shop->points.emplace_back(point);
    }
    shop->customerPoint = &Prefabs::Reference(root, data, "customerPoint");
    shop->shopPoint = &Prefabs::Reference(root, data, "shopPoint");
    shop->cashContainer = &Prefabs::Reference<CashContainer>(root, data, "cashContainer", "cash grid");
}

// "ShopDoor": the shop's trigger volume, tagged "StoreTrigger", where walking in empties the backpack. "shop"
// (the shop's object, loaded before it), "size" [x, y, z].
void BuildShopDoor(GameObject& root, const Json& data) {
    Prefabs::Reference<Shop>(root, data, "shop", "shop");
    root.SetTag(Shop::kStoreTriggerTag);
    auto* volume = root.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3(data, "size", 1e-3f, 1e4f);
}

// "Arrow": the arrow beside the player. "model" (data of a "Model" pointing along +z), "meshPosition" (where the
// model sits, in the arrow's units), "volumeRadius" (its trigger volume). Its scale is the object's.
void BuildArrow(GameObject& root, const Json& data) {
    GameObject& mesh = AddModel(root, "Mesh", Member(data, "model"));
    mesh.transform().SetLocalPosition(Vec3(data, "meshPosition", Vector3{0.f}));
    AddTriggerSphere(root, Float(data, "volumeRadius"));
    root.AddComponent<Arrow>()->mesh = &mesh;
}

// "IconNotify": the edge icon, a "UI" element.
void BuildIconNotify(GameObject& root, const Json& data) {
    BuildWith("UI", root, data);
    root.AddComponent<IconNotify>();
}

// "HomePoint": "icon" (object with the edge icon), "arrow" (object with the arrow), "shopPoint" (the place both
// lead to).
void BuildHomePoint(GameObject& root, const Json& data) {
    auto* home = root.AddComponent<HomePoint>();
    home->icon = &Prefabs::Reference<IconNotify>(root, data, "icon", "edge icon");
    home->arrow = &Prefabs::Reference<Arrow>(root, data, "arrow", "arrow");
    home->shopPoint = &Prefabs::Reference(root, data, "shopPoint");
}

}  // namespace

void RegisterTradePrefabs() {
    TemplateRegistry::Register("Backpack", BuildBackpack);
    TemplateRegistry::Register("Cash", BuildCash);
    TemplateRegistry::Register("PoolManager", BuildPoolManager);
    TemplateRegistry::Register("CashContainer", BuildCashContainer);
    TemplateRegistry::Register("Shop", BuildShop);
    TemplateRegistry::Register("ShopDoor", BuildShopDoor);
    TemplateRegistry::Register("Arrow", BuildArrow);
    TemplateRegistry::Register("IconNotify", BuildIconNotify);
    TemplateRegistry::Register("HomePoint", BuildHomePoint);
}
