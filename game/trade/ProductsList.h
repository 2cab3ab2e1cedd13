#pragma once
// The product catalogue asset "Data/ProductsList": for each product kind, its template and icons.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/trade/ProductType.h"

class AssetReader;

class ProductData {
public:
    Products::ProductType Type() const { return type; }
    /// The template every product of this kind is made from.
    const Template& Prefab() const { return prefab; }
    const std::string& IconTexture() const { return iconTexture; }
    const std::string& IconUiSprite() const { return iconUiSprite; }
    const std::string& IconWhiteTexture() const { return iconWhiteTexture; }
    const std::string& IconWhiteUiSprite() const { return iconWhiteUiSprite; }

    Products::ProductType type = Products::ProductType::Default;
    Template prefab;
    std::string iconTexture;
    std::string iconUiSprite;
    std::string iconWhiteTexture;
    std::string iconWhiteUiSprite;
};

struct ProductPair {
    Products::ProductType type = Products::ProductType::Default;
    ProductData data;
};

class ProductsList {
public:
    static constexpr const char* kPath = "Data/ProductsList";

    /// The asset, loaded on first use; throws AssetError when it is missing or malformed. The templates'
    /// builders must be registered first.
    static const ProductsList& Instance();
    /// Reads the asset at `root`; it must hold a cash pair.
    static ProductsList Parse(const AssetReader& root);

    const std::vector<ProductPair>& Products() const { return products; }
    /// The data of the first pair of this kind, or nothing.
    const ProductData* GetDataByType(Products::ProductType type) const;

    std::vector<ProductPair> products;
};
