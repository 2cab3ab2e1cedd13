#pragma once
// Templates (prefabs): a named builder plus its data. Instantiating one builds a fresh object tree.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

class GameObject;

/// Fills `root` (already named "<name>(Clone)") with children and components from `data`.
using TemplateBuilder = std::function<void(GameObject& root, const nlohmann::json& data)>;

struct Template {
    std::string name;
    TemplateBuilder build;
    nlohmann::json data = nlohmann::json::object();

    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Builders by name, so scene files can name the templates they use.
class TemplateRegistry {
public:
    static void Register(const std::string& builderName, TemplateBuilder builder);
    static bool Has(const std::string& builderName);
    /// The template `name` built by `builderName` with `data`; empty when the builder is unknown.
    static Template Make(const std::string& name, const std::string& builderName, nlohmann::json data);

private:
    static std::map<std::string, TemplateBuilder>& Builders();
};
