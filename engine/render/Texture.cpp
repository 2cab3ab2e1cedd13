/*
 * Stores and edits RGBA8 pixels, derives smaller mipmap levels, and serves named textures from a
 * registry. Get runs a name's builder on the first request and shares the result from then on.
 * Register replaces the whole entry, so the next Get builds anew while holders of the old pointer
 * keep the old texture. The built-in patterns use only pixel coordinates, so they come out the
 * same on every build.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

Texture::Texture(int w, int h, const Color& fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) {
    const Rgba8 c(fill);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
}

void Texture::SetPixel(int x, int y, const Color& color) {
    // Writes outside the texture are dropped, whereas GetPixel moves such reads to the nearest
    // edge texel.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const Rgba8 c(color);
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

namespace {

struct Entry {
    TextureLibrary::Builder builder;
    TexturePtr built;
};

std::map<std::string, Entry>& Entries() {
    // Being local to the function, the map is created on first use, so Register also works during
    // static initialisation.
    static std::map<std::string, Entry> entries{
        {"White", {[] {
                       Texture white(1, 1);
                       white.smooth = false;  // one texel: the cheapest fetch there is
                       return white;
                   },
                   nullptr}},
        {"Footprints", {ProceduralTextures::Footprints, nullptr}},
        {"SandGrain", {ProceduralTextures::SandGrain, nullptr}},
    };
    return entries;
}

float Hash(int x, int y) {
    // Unsigned arithmetic wraps on overflow, which mixes the bits with a defined result. The low
    // 16 bits are then scaled to 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

/// Coverage of a point by an ellipse, with a one-pixel soft edge.
float Ellipse(Vector2 p, Vector2 centre, Vector2 radii, float pixel) {
    const Vector2 d = (p - centre) / radii;
    // Scaling by the smaller radius turns the relative distance into an approximate length. On the
    // rim it is 0 and coverage 0.5; half a pixel further in gives 1, half a pixel out gives 0.
    const float distance = (glm::length(d) - 1.f) * std::min(radii.x, radii.y);
    return std::clamp(0.5f - distance / pixel, 0.f, 1.f);
}

}  // namespace

void TextureLibrary::Register(const std::string& name, Builder builder) {
    Entries()[name] = Entry{std::move(builder), nullptr};
}

bool TextureLibrary::Has(const std::string& name) { return Entries().contains(name); }

Texture Texture::Halved() const {
    Texture half(std::max(width / 2, 1), std::max(height / 2, 1));
    half.repeat = repeat;
    half.smooth = smooth;
    for (int y = 0; y < half.height; ++y) {
        // The clamp matters for a side of one texel: its only row is counted twice, so the sum
        // still has four samples.
        const int rows[2] = {std::min(2 * y, height - 1), std::min(2 * y + 1, height - 1)};
        for (int x = 0; x < half.width; ++x) {
            const int columns[2] = {std::min(2 * x, width - 1), std::min(2 * x + 1, width - 1)};
            uint8_t* out = &half.pixels[(static_cast<size_t>(y) * half.width + x) * 4];
            for (int channel = 0; channel < 4; ++channel) {
                // Values 1, 2, 2 and 2 give (2 + 7) / 4 = 2, where plain integer division would
                // give 1.
                int sum = 2;  // rounds to the nearest
                for (const int row : rows) {
                    for (const int column : columns) {
                        sum += pixels[(static_cast<size_t>(row) * width + column) * 4 + channel];
                    }
                }
                out[channel] = static_cast<uint8_t>(sum / 4);
            }
        }
    }
    return half;
}

TexturePtr TextureLibrary::Get(const std::string& name) {
    auto found = Entries().find(name);
    // Looking up with find keeps an unknown name from adding an empty entry.
    if (found == Entries().end()) return nullptr;
    if (!found->second.built) found->second.built = std::make_shared<const Texture>(found->second.builder());
    return found->second.built;
}

namespace ProceduralTextures {

Texture Footprints() {
    constexpr int kWidth = 128, kHeight = 64;
    // The ground has the footprints' brown at zero alpha, so filtering does not bleed another
    // colour into their edges.
    Texture texture(kWidth, kHeight, Color{0.45f, 0.33f, 0.2f, 0.f});
    // One pixel measures 1/64 along both axes of p, since u covers 2 over 128 pixels.
    const float pixel = 1.f / kHeight;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // u runs along the trail (a tile is two steps), v across it.
            const Vector2 p{(x + 0.5f) / kWidth * 2.f, (y + 0.5f) / kHeight};
            float coverage = 0;
            for (const auto& [step, side] : {std::pair{0.5f, 0.3f}, std::pair{1.5f, 0.7f}}) {
                // Sole and heel of the first step span u from 0.18 to 0.81, and the second step
                // lies one further, so no print crosses the tile's edge.
                const float sole = Ellipse(p, {step - 0.12f, side}, {0.2f, 0.1f}, pixel);
                const float heel = Ellipse(p, {step + 0.2f, side}, {0.11f, 0.08f}, pixel);
                coverage = std::max({coverage, sole, heel});
            }
            texture.SetPixel(x, y, Color{0.45f, 0.33f, 0.2f, coverage * 0.45f});
        }
    }
    return texture;
}

Texture SandGrain() {
    constexpr int kSize = 128;
    Texture texture(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float shade = 0.93f + 0.07f * Hash(x, y);
            // Shifted coordinates give a second value, separate from the shade's. Shades run from
            // 0.93 to 1, and specks go down to 0.81.
            if (Hash(x + 911, y + 377) > 0.985f) shade -= 0.12f;  // darker specks
            texture.SetPixel(x, y, Color{shade, shade, shade, 1.f});
        }
    }
    return texture;
}

}  // namespace ProceduralTextures
