/*
 * Turns a scene file into world objects and a process-wide library of templates. Loading goes
 * depth first: included files, then the file's own templates, then its objects in array order, so
 * later entries can rely on earlier ones. Errors travel outwards as AssetErrors, gaining the
 * object's name in BuildObject and the file's name in Load.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneData.h"

namespace {

using Json = nlohmann::json;

// Far beyond any authored beach, and well inside what the physics library accepts.
constexpr float kMaxCoordinate = 1e5f;
constexpr float kMaxScale = 1e4f;

/// The error already names another asset file (an animator read by a builder): that file leads the message.
bool NamesAFile(const std::string& message) {
    // The name of an empty path, with its ".json" ending cut off, leaves the leading part that
    // asset file names share. A message starting with it already names a file.
    const std::string any = Resources::FileName("");
    return message.starts_with(any.substr(0, any.size() - std::string_view(".json").size()));
}

// The limit applies to both signs, so a scale may run from -1e4 to 1e4. The fallback is returned
// unchecked.
Vector3 Limited(const Json& entry, const char* field, const Vector3& fallback, float limit) {
    return entry.contains(field) ? SceneData::Vec3(entry, field, -limit, limit) : fallback;
}

void LoadTemplates(const Json& templates) {
    for (const auto& [name, entry] : templates.items()) {
        const std::string builder = SceneData::String(entry, "builder");
        // Make returns an empty template for a builder name it does not know, which the next line
        // turns into an error. Missing data becomes an empty object.
        Template made = TemplateRegistry::Make(name, builder, entry.value("data", Json::object()));
        if (!made) throw AssetError("template '" + name + "': unknown builder '" + builder + "'");
        TemplateLibrary::Add(std::move(made));
    }
}

void BuildObject(World& world, const Json& entry) {
    const std::string name = SceneData::String(entry, "name");
    // An object without a builder is allowed: `made` stays empty, and the object gets only its
    // name, parent and transform.
    const std::string builderName = SceneData::String(entry, "builder", "");
    Template made;
    if (!builderName.empty()) {
        made = TemplateRegistry::Make(name, builderName, entry.value("data", Json::object()));
        if (!made) throw AssetError("object '" + name + "': unknown builder '" + builderName + "'");
    }
    Transform* parent = nullptr;
    if (entry.contains("parent")) {
        // The search covers the whole world, so a parent may come from an included file as well as
        // from an earlier entry of this one.
        GameObject* parentObject = FindSceneObject(world, SceneData::String(entry, "parent"));
        if (!parentObject) {
            throw AssetError("object '" + name + "': parent '" + SceneData::String(entry, "parent") +
                             "' is not loaded before it");
        }
        parent = &parentObject->transform();
    }
    GameObject* object = world.CreateObject(name, parent);
    Transform& t = object->transform();
    try {
        t.SetLocalPosition(Limited(entry, "position", Vector3{0.f}, kMaxCoordinate));
        t.SetLocalRotation(Math::Euler(Limited(entry, "rotation", Vector3{0.f}, kMaxCoordinate)));
        t.SetLocalScale(Limited(entry, "scale", Vector3{1.f}, kMaxScale));
        // The builder runs after the transform is set, so it finds the object already in place
        // under its parent.
        if (made) made.build(*object, made.Data());
    } catch (const AssetError& e) {
        if (NamesAFile(e.what())) throw AssetError(std::string(e.what()) + " (read for object '" + name + "')");
        throw AssetError("object '" + name + "': " + e.what());
    }
    // Switched off last, so the builder works on the object before this deactivation.
    if (!SceneData::Boolean(entry, "active", true)) object->SetActive(false);
}

/// `including` holds the files being loaded, outermost first, to refuse a file that includes itself.
void Load(World& world, std::string_view assetPath, std::vector<std::string>& including) {
    const std::string fileName = Resources::FileName(assetPath);
    // Only files still loading their includes are listed, so two files may both include a third,
    // which is then loaded each time. If A includes B and B includes A, the message shows "A -> B
    // -> A".
    if (std::find(including.begin(), including.end(), fileName) != including.end()) {
        std::string chain;
        for (const std::string& outer : including) chain += outer + " -> ";
        throw AssetError(fileName + ": field 'include': the file includes itself (" + chain + fileName + ")");
    }
    const Json& file = Resources::Load(assetPath);
    if (!file.is_object()) throw AssetError(fileName + ": top level: expected an object");
    including.push_back(fileName);
    // Included files name themselves in their errors.
    for (const Json& include : file.value("include", Json::array())) {
        if (!include.is_string()) throw AssetError(fileName + ": field 'include': expected asset paths");
        Load(world, include.get<std::string>(), including);
    }
    // The file's own templates and objects never call Load, so the guard is needed only while the
    // includes are read.
    including.pop_back();
    try {
        // Templates go in before the objects, so builders can already find them. Included files
        // have added theirs by now, so a template of the same name here replaces the included one.
        LoadTemplates(file.value("templates", Json::object()));
        for (const Json& entry : file.value("objects", Json::array())) BuildObject(world, entry);
    } catch (const AssetError& e) {
        if (NamesAFile(e.what())) throw AssetError(std::string(e.what()) + " in " + fileName);
        throw AssetError(fileName + ": " + e.what());
    } catch (const Json::exception& e) {
        // The JSON library's own exceptions, such as a type error, become AssetErrors here, so
        // callers handle one kind of error.
        throw AssetError(fileName + ": " + e.what());
    }
}

}  // namespace

std::map<std::string, Template>& TemplateLibrary::Library() {
    static std::map<std::string, Template> library;
    return library;
}

const Template& TemplateLibrary::Get(const std::string& name) {
    // Static because the result is a reference. A reference to a stored template lasts until
    // Clear; adding other names does not move it.
    static const Template empty;
    const auto found = Library().find(name);
    return found == Library().end() ? empty : found->second;
}

bool TemplateLibrary::Has(const std::string& name) { return Library().contains(name); }
void TemplateLibrary::Add(Template source) { Library()[source.name] = std::move(source); }
void TemplateLibrary::Clear() { Library().clear(); }

void LoadSceneFile(World& world, std::string_view assetPath) {
    // Cleared here and not in Load, because Load also runs for each include and would wipe the
    // templates gathered so far.
    TemplateLibrary::Clear();
    std::vector<std::string> including;
    Load(world, assetPath, including);
}

GameObject* FindSceneObject(World& world, std::string_view name) {
    // The first match wins when names repeat. Objects waiting to be destroyed are passed over, so
    // a new object is never attached to one of them.
    for (const auto& object : world.Objects()) {
        if (object && !object->IsDestroyPending() && object->Name() == name) return object.get();
    }
    return nullptr;
}
