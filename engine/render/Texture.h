#pragma once
// RGBA8 textures on the CPU and the library that names them. Materials refer to textures by name;
// the library builds a procedural texture the first time its name is asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, row 0 at the bottom (v = 0)
    bool repeat = true;           // wrap (else clamp) outside 0..1
    bool smooth = true;           // linear filtering with mipmaps (else nearest)

    Texture() = default;
    Texture(int w, int h, const Color& fill = Color::White());
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    /// The next level of its mipmap chain: each side halved (at least 1), each texel the mean of the (up to)
    /// four it covers.
    Texture Halved() const;
};

using TexturePtr = std::shared_ptr<const Texture>;

class TextureLibrary {
public:
    using Builder = std::function<Texture()>;

    /// Registers (or replaces) a named texture builder.
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    /// The texture of that name, built once; nullptr for an unknown name.
    static TexturePtr Get(const std::string& name);
};

namespace ProceduralTextures {
/// Pairs of footprints along u, left and right of the centre line, on a transparent ground.
Texture Footprints();
/// Fine sand grain: soft noise around white, for tinting by the material colour.
Texture SandGrain();
}  // namespace ProceduralTextures
