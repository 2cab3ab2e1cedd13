#include "engine/scene/SceneFile.h"

#include "engine/core/World.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneData.h"

namespace {

using Json = nlohmann::json;

void LoadTemplates(const Json& templates) {
    for (const auto& [name, entry] : templates.items()) {
        const std::string builder = SceneData::String(entry, "builder");
        Template made = TemplateRegistry::Make(name, builder, entry.value("data", Json::object()));
        if (!made) throw AssetError("template '" + name + "': unknown builder '" + builder + "'");
        TemplateLibrary::Add(std::move(made));
    }
}

void BuildObject(World& world, const Json& entry) {
    const std::string name = SceneData::String(entry, "name");
    const std::string builderName = SceneData::String(entry, "builder", "");
    Template made;
    if (!builderName.empty()) {
        made = TemplateRegistry::Make(name, builderName, entry.value("data", Json::object()));
        if (!made) throw AssetError("object '" + name + "': unknown builder '" + builderName + "'");
    }
    Transform* parent = nullptr;
    if (entry.contains("parent")) {
        GameObject* parentObject = FindSceneObject(world, SceneData::String(entry, "parent"));
        if (!parentObject) {
            throw AssetError("object '" + name + "': parent '" + SceneData::String(entry, "parent") +
                             "' is not loaded before it");
        }
        parent = &parentObject->transform();
    }
    GameObject* object = world.CreateObject(name, parent);
    Transform& t = object->transform();
    t.SetLocalPosition(SceneData::Vec3(entry, "position", Vector3{0.f}));
    t.SetLocalRotation(Math::Euler(SceneData::Vec3(entry, "rotation", Vector3{0.f})));
    t.SetLocalScale(SceneData::Vec3(entry, "scale", Vector3{1.f}));
    try {
        if (made) made.build(*object, made.Data());
    } catch (const AssetError& e) {
        throw AssetError("object '" + name + "': " + e.what());
    }
    if (!SceneData::Boolean(entry, "active", true)) object->SetActive(false);
}

void Load(World& world, std::string_view assetPath) {
    const Json& file = Resources::Load(assetPath);
    const std::string fileName = Resources::FileName(assetPath);
    // Included files name themselves in their errors.
    for (const Json& include : file.value("include", Json::array())) {
        if (!include.is_string()) throw AssetError(fileName + ": field 'include': expected asset paths");
        Load(world, include.get<std::string>());
    }
    try {
        LoadTemplates(file.value("templates", Json::object()));
        for (const Json& entry : file.value("objects", Json::array())) BuildObject(world, entry);
    } catch (const AssetError& e) {
        throw AssetError(fileName + ": " + e.what());
    } catch (const Json::exception& e) {
        throw AssetError(fileName + ": " + e.what());
    }
}

}  // namespace

std::map<std::string, Template>& TemplateLibrary::Library() {
    static std::map<std::string, Template> library;
    return library;
}

const Template& TemplateLibrary::Get(const std::string& name) {
    static const Template empty;
    const auto found = Library().find(name);
    return found == Library().end() ? empty : found->second;
}

bool TemplateLibrary::Has(const std::string& name) { return Library().contains(name); }
void TemplateLibrary::Add(Template source) { Library()[source.name] = std::move(source); }
void TemplateLibrary::Clear() { Library().clear(); }

void LoadSceneFile(World& world, std::string_view assetPath) {
    TemplateLibrary::Clear();
    Load(world, assetPath);
}

GameObject* FindSceneObject(World& world, std::string_view name) {
    for (const auto& object : world.Objects()) {
        if (object && !object->IsDestroyPending() && object->Name() == name) return object.get();
    }
    return nullptr;
}
