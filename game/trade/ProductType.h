#pragma once
// The kinds of pooled products, stored as integers in the data assets. Only cash bundles are made and used.
#include <cstdint>
#include <optional>

namespace Products {

enum class ProductType : int32_t { Default = 0, None = 1, Cash = 2, Barrel = 3, Drink = 4 };

/// The kind stored as `value`, or nothing for a value that names no kind.
inline std::optional<ProductType> ProductTypeFromValue(int value) {
    if (value < static_cast<int>(ProductType::Default) || value > static_cast<int>(ProductType::Drink)) {
        return std::nullopt;
    }
    return static_cast<ProductType>(value);
}

}  // namespace Products
