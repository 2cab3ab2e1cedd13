#pragma once
// Scene files: assets/scenes/<Name>.json describes the objects of a scene and the templates the game
// instantiates at run time.
//
// {
//   "include":   ["scenes/Game/Beach"],                      other scene files, loaded first
//   "templates": { "Coin": { "builder": "Treasure", "data": { ... } } },
//   "objects":   [ { "name": "Player", "builder": "Player", "parent": "World",
//                    "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//                    "active": true, "data": { ... } } ]
// }
// A builder is a TemplateBuilder registered by name in TemplateRegistry; a parent is named by an object
// loaded earlier.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Template.h"

class World;
class GameObject;

/// Templates by name, as the scene files define them.
class TemplateLibrary {
public:
    /// The template `name`; an empty template (instantiating builds a bare object) when unknown.
    static const Template& Get(const std::string& name);
    static bool Has(const std::string& name);
    static void Add(Template source);
    static void Clear();

private:
    static std::map<std::string, Template>& Library();
};

/// Builds every object of the scene file `assetPath` (e.g. "scenes/Game") into the world.
/// Throws AssetError naming the file, the object and the field when the file is malformed.
void LoadSceneFile(World& world, std::string_view assetPath);

/// The object built from the scene files with this name (active or not), or nullptr.
GameObject* FindSceneObject(World& world, std::string_view name);
