#pragma once
// JSON assets loaded by path, and a reader whose errors name the file and the field.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

/// A missing, malformed or ill-shaped asset. The message names the file (and the line and column, or the field).
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetReader;

class Resources {
public:
    /// The assets folder; drops every cached asset (references from earlier loads become invalid).
    static void SetRoot(std::filesystem::path assetsDir);
    /// `<root>/<path>.json`, parsed once and cached. Throws AssetError.
    static const nlohmann::json& Load(std::string_view path);
    /// A reader at the top of the asset `path`. Throws AssetError.
    static AssetReader Read(std::string_view path);
    /// The file name used in messages for the asset `path`.
    static std::string FileName(std::string_view path);
};

/// A position in a JSON document: reading a field that is missing or of the wrong type throws an AssetError
/// such as "assets/Data/Settings.json: field 'backpackLevels[2].capacity': expected an integer, found a string".
class AssetReader {
public:
    AssetReader(std::string file, const nlohmann::json& node, std::string path = {});

    /// The member `name` of this object.
    AssetReader operator[](std::string_view name) const;
    /// The element `index` of this array.
    AssetReader operator[](size_t index) const;
    bool Has(std::string_view name) const;
    /// The length of this array.
    size_t Size() const;
    /// The elements of this array, in order.
    std::vector<AssetReader> Elements() const;

    int Int() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    int Int(std::string_view name) const { return (*this)[name].Int(); }
    float Float(std::string_view name) const { return (*this)[name].Float(); }
    bool Bool(std::string_view name) const { return (*this)[name].Bool(); }
    std::string String(std::string_view name) const { return (*this)[name].String(); }

    /// Throws an AssetError naming the file and this field, e.g. Fail("must not be negative").
    [[noreturn]] void Fail(std::string_view problem) const;

    const nlohmann::json& Json() const { return *_node; }
    /// The field path from the top, e.g. "backpackLevels[2].capacity"; empty at the top.
    const std::string& Path() const { return _path; }

private:
    const nlohmann::json& Expect(nlohmann::json::value_t type, std::string_view expected) const;

    std::string _file;
    const nlohmann::json* _node;
    std::string _path;
};
