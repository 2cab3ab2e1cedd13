#pragma once
// A material: a shader name plus named properties. The renderer feeds the properties to the shader as
// uniforms of the same names; headless code and tests read exactly the values that would be drawn.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"

enum class BlendMode {
    Opaque,       // depth-written, drawn front to back
    Transparent,  // alpha-blended, drawn back to front after the opaque pass
    Additive,     // added light (glows, rays), drawn with the transparent pass
};

enum class CullMode { Back, Off };

class Material {
public:
    /// The main colour's property: reading, writing and tweening the colour all address it.
    static constexpr const char* kMainColor = "_BaseColor";

    /// Starts with the shader's declared defaults (see ShaderDefaults in Material.cpp).
    explicit Material(std::string shader = "Lit");

    const std::string& Shader() const { return _shader; }

    bool HasProperty(const std::string& name) const;
    /// An unset property reads as 0 (floats, vectors) or transparent black (colours).
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value);

    Color MainColor() const { return GetColor(kMainColor); }
    void SetMainColor(const Color& value) { SetColor(kMainColor, value); }

    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }
    const std::vector<std::pair<std::string, Color>>& Colors() const { return _colors; }
    const std::vector<std::pair<std::string, Vector4>>& Vectors() const { return _vectors; }

    /// Name of a texture in the TextureLibrary; empty for none (white).
    std::string mainTexture;
    Vector2 mainTextureOffset{0.f};
    Vector2 mainTextureScale{1.f};
    BlendMode blendMode = BlendMode::Opaque;
    CullMode cullMode = CullMode::Back;

    bool IsTransparent() const { return blendMode != BlendMode::Opaque; }

private:
    std::string _shader;
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, Color>> _colors;
    std::vector<std::pair<std::string, Vector4>> _vectors;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(std::string shader, const Color& mainColor = Color::White()) {
    auto material = std::make_shared<Material>(std::move(shader));
    material->SetMainColor(mainColor);
    return material;
}
