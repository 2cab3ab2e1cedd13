#pragma once
// JSON assets loaded by path; read them with AssetReader, whose errors name the file and the field.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/AssetError.h"
#include "engine/storage/AssetReader.h"

class Resources {
public:
    /// The assets folder; drops every cached asset (references from earlier loads become invalid).
    static void SetRoot(std::filesystem::path assetsDir);
    /// The assets folder; files that are not JSON (shaders) are read from it too.
    static const std::filesystem::path& Root();
    /// `<root>/<path>.json`, parsed once and cached. Throws AssetError.
    static const nlohmann::json& Load(std::string_view path);
    /// A reader at the top of the asset `path`. Throws AssetError.
    static AssetReader Read(std::string_view path);
    /// The file name used in messages for the asset `path`.
    static std::string FileName(std::string_view path);
};
