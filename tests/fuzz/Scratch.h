#pragma once
// Files the fuzz targets write their inputs to: one folder per process, removed at its exit.
#include <filesystem>
#include <string_view>

#include "fuzz/FuzzTargets.h"

namespace Fuzz {

/// `<temp>/sandscan-fuzz-<pid>/<target>`, made on first use.
std::filesystem::path ScratchFolder(std::string_view target);
void WriteFile(const std::filesystem::path& file, Input input);

/// While it lives, resources are read from an assets folder that holds the game's assets but for the asset
/// `path` (e.g. "Data/Settings"), which holds `input`.
class AssetsWith {
public:
    AssetsWith(std::string_view target, std::string_view path, Input input);
    ~AssetsWith();
    AssetsWith(const AssetsWith&) = delete;
    AssetsWith& operator=(const AssetsWith&) = delete;
};

}  // namespace Fuzz
