#pragma once
// Text and icons for the user interface and world-space texts, as signed distance fields in one
// single-channel atlas: sharp at any size, one texture for every text and icon. Glyphs are rasterised the
// first time they are asked for (DejaVu Sans and DejaVu Sans Bold); metrics need no rasterising, so text
// measuring works headless and costs nothing up front.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

enum class FontWeight { Regular, Bold };

/// One glyph or icon in the atlas. Quad corners are relative to the pen on the baseline, in font-size units
/// (em), y up.
struct Glyph {
    Vector2 uvMin{0.f}, uvMax{0.f};
    Vector2 quadMin{0.f}, quadMax{0.f};
    float advance = 0;
};

/// A laid-out glyph: its quad in the text's units (y up) and its place in the atlas.
struct PlacedGlyph {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
};

class GlyphAtlas {
public:
    /// Signed distance of a shape at p in [-1, 1]^2 (negative inside), in the same units.
    using IconShape = std::function<float(Vector2 p)>;

    static constexpr int kSize = 1024;
    /// Pixels of the atlas per em, and the distance in pixels over which the field falls from edge to zero.
    static constexpr float kBakeEm = 40.f;
    static constexpr float kSpread = 6.f;

    /// The process's atlas; loads the fonts on first use and throws std::runtime_error naming a missing font file.
    static GlyphAtlas& Instance();

    // Metrics, in em.
    float Ascent(FontWeight weight) const;
    float Descent(FontWeight weight) const;  // negative: below the baseline
    float LineHeight(FontWeight weight) const;
    float Advance(char32_t codepoint, FontWeight weight) const;
    float Kerning(char32_t left, char32_t right, FontWeight weight) const;
    /// Width of the widest line and height of all lines of UTF-8 text at a font size.
    Vector2 Measure(std::string_view text, float fontSize, FontWeight weight) const;
    /// Glyphs of the text in a rectangle of `size` whose bottom-left is the origin, aligned by `alignX`
    /// (0 left, 0.5 centre, 1 right) and `alignY` (0 bottom, 0.5 middle, 1 top).
    std::vector<PlacedGlyph> Layout(std::string_view text, float fontSize, FontWeight weight, Vector2 size,
                                    float alignX, float alignY);

    /// The glyph, rasterised on first use; a missing glyph gives the font's replacement box.
    const Glyph& GetGlyph(char32_t codepoint, FontWeight weight);
    /// The icon of that name, rasterised on first use; nullptr for an unknown name.
    const Glyph* GetIcon(const std::string& name);
    /// Adds (or replaces) an icon that images can name as their sprite; loads no fonts.
    static void RegisterIcon(const std::string& name, IconShape shape);
    static bool HasIcon(const std::string& name);

    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    /// Grows whenever something is added, so a GPU copy knows to refresh.
    uint32_t Version() const { return _version; }

    ~GlyphAtlas();

private:
    struct Face;
    GlyphAtlas();
    const Face& FaceOf(FontWeight weight) const { return *_faces[weight == FontWeight::Bold ? 1 : 0]; }
    /// Reserves a w x h block; returns its bottom-left texel.
    glm::ivec2 Allocate(int width, int height);
    static std::map<std::string, IconShape>& IconShapes();
    static inline GlyphAtlas* _existing = nullptr;

    std::unique_ptr<Face> _faces[2];
    std::vector<uint8_t> _pixels;
    std::map<std::pair<int, char32_t>, Glyph> _glyphs;
    std::map<std::string, Glyph> _icons;
    glm::ivec2 _cursor{1, 1};
    int _rowHeight = 0;
    uint32_t _version = 1;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
