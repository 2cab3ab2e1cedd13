#pragma once
// Templates (prefabs): a named builder plus its data. Instantiating one builds a fresh object tree.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class GameObject;

/// Fills `root` (already named "<name>(Clone)") with children and components from `data`.
using TemplateBuilder = std::function<void(GameObject& root, const nlohmann::json& data)>;

struct Template {
    Template() = default;
    Template(std::string name, TemplateBuilder build);
    Template(std::string name, TemplateBuilder build, const nlohmann::json& data);

    std::string name;
    TemplateBuilder build;

    /// The builder's data: an empty object when none was given.
    const nlohmann::json& Data() const;
    explicit operator bool() const { return static_cast<bool>(build); }

private:
    // Shared, so copies of a template (every component holding one) share one document.
    std::shared_ptr<const nlohmann::json> _data;
};

/// Builders by name, so scene files can name the templates they use.
class TemplateRegistry {
public:
    static void Register(const std::string& builderName, TemplateBuilder builder);
    static bool Has(const std::string& builderName);
    /// The template `name` built by `builderName` with `data`; empty when the builder is unknown.
    static Template Make(const std::string& name, const std::string& builderName, const nlohmann::json& data);

private:
    static std::map<std::string, TemplateBuilder>& Builders();
};
