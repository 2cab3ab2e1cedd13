/*
 * Reads the product catalogue into pairs of kind and data, and keeps one parsed copy for the whole
 * program. Parse checks while it reads: an unknown kind, an unknown builder or a missing cash pair
 * is reported through the reader at the place where it was found. Instance calls Parse on first
 * use, and GetDataByType searches the pairs in file order.
 */
#include "game/trade/ProductsList.h"

#include <memory>

#include "engine/storage/Resources.h"

namespace {

Products::ProductType Kind(const AssetReader& value) {
    const std::optional<Products::ProductType> kind = Products::ProductTypeFromValue(value.Int());
    if (!kind) value.Fail("no product kind has the value " + std::to_string(value.Int()));
    return *kind;
}

/// { "name", "builder", "data" }: a template built by a registered builder.
Template Prefab(const AssetReader& prefab) {
    const std::string builder = prefab.String("builder");
    // A template without "data" is built from an empty object.
    const nlohmann::json none = nlohmann::json::object();
    Template made = TemplateRegistry::Make(prefab.String("name"), builder,
                                           prefab.Has("data") ? prefab["data"].Json() : none);
    if (!made) prefab["builder"].Fail("unknown builder '" + builder + "'");
    return made;
}

}  // namespace

ProductsList ProductsList::Parse(const AssetReader& root) {
    ProductsList list;
    const AssetReader products = root["products"];
    for (const AssetReader& entry : products.Elements()) {
        ProductPair& pair = list.products.emplace_back();
        // Lookups go by the pair's kind; the kind inside the data is read separately and not
        // compared with it.
        pair.type = Kind(entry["type"]);
        const AssetReader data = entry["data"];
        pair.data.type = Kind(data["type"]);
        pair.data.prefab = Prefab(data["prefab"]);
        pair.data.iconTexture = data.String("iconTexture", "");
        pair.data.iconUiSprite = data.String("iconUiSprite", "");
        pair.data.iconWhiteTexture = data.String("iconWhiteTexture", "");
        pair.data.iconWhiteUiSprite = data.String("iconWhiteUiSprite", "");
    }
    // Checked after the loop, since the cash pair may stand anywhere in the list.
    if (!list.GetDataByType(Products::ProductType::Cash)) products.Fail("needs a pair for Cash (type 2)");
    return list;
}

const ProductsList& ProductsList::Instance() {
    static std::unique_ptr<ProductsList> cached;
    // If Parse throws, `cached` stays empty, so the next call reads the asset again.
    if (!cached) cached = std::make_unique<ProductsList>(Parse(Resources::Read(kPath)));
    return *cached;
}

const ProductData* ProductsList::GetDataByType(Products::ProductType type) const {
    for (const ProductPair& pair : products) {
        if (pair.type == type) return &pair.data;
    }
    return nullptr;
}
