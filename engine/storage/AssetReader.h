#pragma once
// The one reader of authored JSON: assets, scene files, template data, animation data. Reading a field that is
// missing or of the wrong type throws an AssetError naming the field, such as
// "assets/Data/Settings.json: field 'backpackLevels[2].capacity': expected an integer, found a string"
// (without a file, "field 'capacity': ..."; the scene loader adds the file and the object).
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/storage/AssetError.h"

class AssetReader {
public:
    /// A reader at `node`; `file` names the document in messages (may be empty), `path` the field it is at.
    AssetReader(std::string file, const nlohmann::json& node, std::string path = {});
    explicit AssetReader(const nlohmann::json& node) : AssetReader({}, node) {}

    /// The member `name` of this object.
    AssetReader operator[](std::string_view name) const;
    /// The element `index` of this array.
    AssetReader operator[](size_t index) const;
    bool Has(std::string_view name) const;
    /// The length of this array.
    size_t Size() const;
    /// The elements of this array, in order.
    std::vector<AssetReader> Elements() const;
    /// Calls `visit` with every element of the optional array `name`.
    template <class Visit>
    void Each(std::string_view name, Visit visit) const;

    int Int() const;
    float Float() const;
    /// A number from `min` to `max`.
    float Float(float min, float max) const;
    bool Boolean() const;
    std::string String() const;
    /// [x, y, z]
    Vector3 Vec3() const;
    /// [x, y]
    Vector2 Vec2() const;
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
    Color Colour() const;
    /// The value whose name this text is.
    template <class E>
    E Enum(std::initializer_list<std::pair<const char*, E>> names) const;

    // The member `name`, required or with a fallback when it is absent.
    int Int(std::string_view name) const { return (*this)[name].Int(); }
    float Float(std::string_view name) const { return (*this)[name].Float(); }
    bool Boolean(std::string_view name) const { return (*this)[name].Boolean(); }
    std::string String(std::string_view name) const { return (*this)[name].String(); }
    int Int(std::string_view name, int fallback) const { return Has(name) ? Int(name) : fallback; }
    float Float(std::string_view name, float fallback) const { return Has(name) ? Float(name) : fallback; }
    bool Boolean(std::string_view name, bool fallback) const { return Has(name) ? Boolean(name) : fallback; }
    std::string String(std::string_view name, std::string fallback) const {
        return Has(name) ? String(name) : std::move(fallback);
    }

    /// Throws an AssetError naming the file and this field, e.g. Fail("must not be negative").
    [[noreturn]] void Fail(std::string_view problem) const;

    const nlohmann::json& Json() const { return *_node; }
    /// The field path from the top, e.g. "backpackLevels[2].capacity"; empty at the top.
    const std::string& Path() const { return _path; }

private:
    const nlohmann::json& Expect(nlohmann::json::value_t type, std::string_view expected) const;
    /// Fails when an element of this number array does not fit a float.
    void CheckFloats() const;
    static std::string Number(float value);
    /// Fails with "expected `expected`, found <this value's kind>".
    [[noreturn]] void Mismatch(std::string_view expected) const;

    std::string _file;
    const nlohmann::json* _node;
    std::string _path;
};

template <class Visit>
void AssetReader::Each(std::string_view name, Visit visit) const {
    if (!Has(name)) return;
    for (const AssetReader& element : (*this)[name].Elements()) visit(element);
}

template <class E>
E AssetReader::Enum(std::initializer_list<std::pair<const char*, E>> names) const {
    const std::string text = String();
    std::string expected;
    for (const auto& [name, value] : names) {
        if (text == name) return value;
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    }
    Fail("expected one of " + expected + ", found \"" + text + "\"");
}
