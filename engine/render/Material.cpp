/*
 * Stores a material's properties as separate name-value lists for floats, colours and vectors,
 * filled first with the shader's defaults. Setters replace an entry or append it; getters fall
 * back to a zero value when the name is absent.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace {

// The pointer reaches into the list, so it must not be kept across a SetIn that may append and
// move the entries.
template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    return found == list.end() ? nullptr : &found->second;
}

// Replacing keeps an entry's position, so names stay unique within a list and in the order they
// were first set.
template <class T>
void SetIn(std::vector<std::pair<std::string, T>>& list, const std::string& name, const T& value) {
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == list.end()) {
        list.emplace_back(name, value);
    } else {
        found->second = value;
    }
}

/// The properties each shader in assets/shaders declares, with the values it starts from.
void ShaderDefaults(const std::string& shader, Material& material) {
    // Returns before the main colour is set, so a DetectorCone material has no _BaseColor until
    // someone writes it.
    if (shader == "DetectorCone") {
        material.SetColor("_Color", Color{0.35f, 0.9f, 1.f, 0.45f});
        material.SetFloat("_Angle", 45.f);
        material.SetFloat("_Amplitude", 1.f);
        material.blendMode = BlendMode::Transparent;
        material.cullMode = CullMode::Off;
        return;
    }
    material.SetColor(Material::kMainColor, Color::White());
    if (shader == "Water") material.SetFloat("_WaveHeight", 0.25f);
}

}  // namespace

// The member initialisers have already run here, so the blend and cull modes chosen by
// ShaderDefaults remain.
Material::Material(std::string shader) : _shader(std::move(shader)) { ShaderDefaults(_shader, *this); }

bool Material::HasProperty(const std::string& name) const {
    return FindIn(_floats, name) || FindIn(_colors, name) || FindIn(_vectors, name);
}

float Material::GetFloat(const std::string& name) const {
    const float* value = FindIn(_floats, name);
    return value ? *value : 0.f;
}

void Material::SetFloat(const std::string& name, float value) { SetIn(_floats, name, value); }

Color Material::GetColor(const std::string& name) const {
    const Color* value = FindIn(_colors, name);
    return value ? *value : Color::Clear();
}

void Material::SetColor(const std::string& name, const Color& value) { SetIn(_colors, name, value); }

Vector4 Material::GetVector(const std::string& name) const {
    const Vector4* value = FindIn(_vectors, name);
    return value ? *value : Vector4{0.f};
}

void Material::SetVector(const std::string& name, const Vector4& value) { SetIn(_vectors, name, value); }
