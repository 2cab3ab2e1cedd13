/*
 * Turns UTF-8 text and named icon shapes into signed distance fields packed in one shared pixel
 * buffer, and lays text out as quads that point into it. Measuring reads only font metrics; Layout
 * also calls GetGlyph, which rasterises on a cache miss. GetGlyph and GetIcon reserve space
 * through Allocate, write the texels, raise the version and cache the result. A full atlas is
 * emptied together with both caches, so references handed out earlier, and the texture coordinates
 * copied from them, hold only until then.
 */
#include "engine/render/GlyphAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/render/UiSprites.h"

namespace {

constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr int kIconTexels = 72;        // the icon block, covering [-1.1, 1.1]^2
// Reaches past the unit square so that the field continues beyond a shape touching its border;
// GetIcon crops this margin from the texture coordinates.
constexpr float kIconReach = 1.1f;
constexpr unsigned char kOnEdge = 128;

}  // namespace

// A font file in memory with its vertical metrics in em. The stb font info points into data, so
// the buffer must stay unchanged for as long as info is used.
struct GlyphAtlas::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units to em
    float ascent = 0, descent = 0, lineHeight = 0;

    explicit Face(const char* path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(std::string("font ") + path + ": cannot open the file");
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
            throw std::runtime_error(std::string("font ") + path + ": not a TrueType font");
        }
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.f);
        int a = 0, d = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &gap);
        ascent = static_cast<float>(a) * emScale;
        descent = static_cast<float>(d) * emScale;
        // d is negative below the baseline, so subtracting it adds. With 2048 units per em, a =
        // 1900, d = -500 and no gap give 2400 / 2048 = 1.17 em.
        lineHeight = static_cast<float>(a - d + gap) * emScale;
    }
};

// Reads the sequence length from the lead byte, then appends six bits per continuation byte. E2 82
// AC starts as 0x2, becomes 0x82 and ends as 0x20AC. A bad lead byte or a sequence cut off by the
// end of the text gives one U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t codepoint = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        out.push_back(valid ? codepoint : 0xFFFD);
        // After a malformed sequence only its first byte is skipped, so a valid character directly
        // behind it is still decoded.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

GlyphAtlas& GlyphAtlas::Instance() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() : _pixels(static_cast<size_t>(kSize) * kSize, 0) {
    for (int i = 0; i < 2; ++i) _faces[i] = std::make_unique<Face>(kFontFiles[i]);
    // Set last: if a font fails to load, the constructor throws and _existing stays null. The next
    // Instance call then tries again.
    _existing = this;
}

GlyphAtlas::~GlyphAtlas() { _existing = nullptr; }

float GlyphAtlas::Ascent(FontWeight weight) const { return FaceOf(weight).ascent; }
float GlyphAtlas::Descent(FontWeight weight) const { return FaceOf(weight).descent; }
float GlyphAtlas::LineHeight(FontWeight weight) const { return FaceOf(weight).lineHeight; }

float GlyphAtlas::Advance(char32_t codepoint, FontWeight weight) const {
    const Face& face = FaceOf(weight);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * face.emScale;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right, FontWeight weight) const {
    const Face& face = FaceOf(weight);
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left), static_cast<int>(right))) *
           face.emScale;
}

// Adds up advances and kerning as Layout does, so the two must change together. Empty text is 0
// wide but one line high, and a trailing newline counts as a further line.
Vector2 GlyphAtlas::Measure(std::string_view text, float fontSize, FontWeight weight) const {
    const std::u32string codepoints = DecodeUtf8(text);
    float widest = 0, line = 0;
    int lines = 1;
    char32_t previous = 0;
    for (const char32_t c : codepoints) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            // Prevents kerning across the line break.
            previous = 0;
            ++lines;
            continue;
        }
        if (previous) line += Kerning(previous, c, weight);
        line += Advance(c, weight);
        previous = c;
    }
    widest = std::max(widest, line);
    const Face& face = FaceOf(weight);
    const float height = face.ascent - face.descent + static_cast<float>(lines - 1) * face.lineHeight;
    return Vector2{widest, height} * fontSize;
}

std::vector<PlacedGlyph> GlyphAtlas::Layout(std::string_view text, float fontSize, FontWeight weight, Vector2 size,
                                            float alignX, float alignY) {
    const std::u32string codepoints = DecodeUtf8(text);
    const Face& face = FaceOf(weight);
    std::vector<std::u32string> lines(1);
    for (const char32_t c : codepoints) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const float blockHeight =
        (face.ascent - face.descent + static_cast<float>(lines.size() - 1) * face.lineHeight) * fontSize;
    // Baseline of the top line, with y up. For a height of 100, a block of 40, a scaled ascent of
    // 18 and alignY 0.5, the block spans 30 to 70 and the baseline is 30 + 40 - 18 = 52.
    float baseline = (size.y - blockHeight) * alignY + blockHeight - face.ascent * fontSize;

    std::vector<PlacedGlyph> placed;
    placed.reserve(codepoints.size());
    for (const std::u32string& line : lines) {
        float width = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) width += Kerning(line[i - 1], line[i], weight);
            width += Advance(line[i], weight);
        }
        // A line wider than the rectangle makes the free space negative: it then sticks out on the
        // right at alignX 0 and on both sides at 0.5.
        float pen = (size.x - width * fontSize) * alignX;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += Kerning(line[i - 1], line[i], weight) * fontSize;
            const Glyph& glyph = GetGlyph(line[i], weight);
            // A glyph without a bitmap, such as a space, has empty texture coordinates: it moves
            // the pen but gets no quad.
            if (glyph.uvMax.x > glyph.uvMin.x) {
                placed.push_back({Vector2{pen, baseline} + glyph.quadMin * fontSize,
                                  Vector2{pen, baseline} + glyph.quadMax * fontSize, glyph.uvMin, glyph.uvMax});
            }
            pen += glyph.advance * fontSize;
        }
        baseline -= face.lineHeight * fontSize;
    }
    return placed;
}

// Fills rows from left to right, each as high as its tallest block, with a one-texel gap between
// blocks. At x = 960 a block 72 wide would need 1033 texels, so it opens a new row. The caller
// raises _version after writing, which also announces a reset made here.
glm::ivec2 GlyphAtlas::Allocate(int width, int height) {
    if (_cursor.x + width + 1 > kSize) {
        _cursor = {1, _cursor.y + _rowHeight + 1};
        _rowHeight = 0;
    }
    if (_cursor.y + height + 1 > kSize) {
        // Full: start again from an empty atlas; glyphs in use are rasterised anew as they are asked for.
        std::fill(_pixels.begin(), _pixels.end(), 0);
        // The entries hold coordinates of the texels just erased, so both caches must go with
        // them.
        _glyphs.clear();
        _icons.clear();
        _cursor = {1, 1};
        _rowHeight = 0;
    }
    const glm::ivec2 at = _cursor;
    _cursor.x += width + 1;
    _rowHeight = std::max(_rowHeight, height);
    return at;
}

const Glyph& GlyphAtlas::GetGlyph(char32_t codepoint, FontWeight weight) {
    const auto key = std::make_pair(static_cast<int>(weight), codepoint);
    auto found = _glyphs.find(key);
    if (found != _glyphs.end()) return found->second;

    const Face& face = FaceOf(weight);
    const float scale = face.emScale * kBakeEm;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    // Scaled to 40 pixels per em with 6 pixels of padding, so the field can fall from 128 to 0
    // around the outline. The result is null for a glyph with no outline.
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, scale, static_cast<int>(codepoint), static_cast<int>(kSpread),
                                               kOnEdge, kOnEdge / kSpread, &width, &height, &xoff, &yoff);
    Glyph glyph;
    glyph.advance = Advance(codepoint, weight);
    if (sdf) {
        const glm::ivec2 at = Allocate(width, height);
        for (int row = 0; row < height; ++row) {
            // The bitmap runs top-down; the atlas bottom-up.
            std::copy_n(sdf + static_cast<size_t>(row) * width, width,
                        _pixels.begin() + static_cast<long>((at.y + height - 1 - row) * kSize + at.x));
        }
        stbtt_FreeSDF(sdf, nullptr);
        glyph.uvMin = Vector2{at} / static_cast<float>(kSize);
        glyph.uvMax = Vector2{at.x + width, at.y + height} / static_cast<float>(kSize);
        // yoff counts downwards from the baseline to the bitmap's top. With yoff = -35 and height
        // 47 the quad runs from -12 / 40 = -0.3 to 35 / 40 = 0.875 em.
        glyph.quadMin = Vector2{static_cast<float>(xoff), static_cast<float>(-(yoff + height))} / kBakeEm;
        glyph.quadMax = Vector2{static_cast<float>(xoff + width), static_cast<float>(-yoff)} / kBakeEm;
        ++_version;
    }
    // Inserted after Allocate, which may have cleared the map. Glyphs without a bitmap are cached
    // too, so they are not tried again.
    return _glyphs.emplace(key, glyph).first->second;
}

std::map<std::string, GlyphAtlas::IconShape>& GlyphAtlas::IconShapes() {
    static std::map<std::string, IconShape> shapes = UiSprites::BuiltInIcons();
    return shapes;
}

// The next GetIcon draws the new shape into a fresh block; the old block stays occupied until the
// atlas is emptied.
void GlyphAtlas::RegisterIcon(const std::string& name, IconShape shape) {
    IconShapes()[name] = std::move(shape);
    // Registering needs no fonts: only an atlas that exists can hold an old rendering of the icon.
    if (_existing) _existing->_icons.erase(name);
}

bool GlyphAtlas::HasIcon(const std::string& name) { return IconShapes().contains(name); }

const Glyph* GlyphAtlas::GetIcon(const std::string& name) {
    auto found = _icons.find(name);
    if (found != _icons.end()) return &found->second;
    auto shape = IconShapes().find(name);
    if (shape == IconShapes().end()) return nullptr;

    const glm::ivec2 at = Allocate(kIconTexels, kIconTexels);
    const float texelsPerUnit = kIconTexels / (2.f * kIconReach);
    for (int y = 0; y < kIconTexels; ++y) {
        for (int x = 0; x < kIconTexels; ++x) {
            // Samples at texel centres: x = 0 gives (0.5 / 72 * 2 - 1) * 1.1 = -1.085. Rows
            // already run bottom-up, so nothing is flipped as it is for glyphs.
            const Vector2 p = (Vector2{x + 0.5f, y + 0.5f} / static_cast<float>(kIconTexels) * 2.f - 1.f) * kIconReach;
            const float distance = shape->second(p) * texelsPerUnit;
            // Distances are negative inside, hence the subtraction. A point 0.1 units outside is
            // 3.27 texels away and stores 58.
            const float value = std::clamp(kOnEdge - distance * (kOnEdge / kSpread), 0.f, 255.f);
            _pixels[static_cast<size_t>((at.y + y) * kSize + at.x + x)] = static_cast<uint8_t>(std::lround(value));
        }
    }
    Glyph icon;
    // The margin in texels, 0.1 / 2.2 * 72 = 3.27, so the coordinates span exactly [-1, 1]. The
    // icon's quad and advance stay zero.
    const float inset = (kIconReach - 1.f) / (2.f * kIconReach) * kIconTexels;
    icon.uvMin = (Vector2{at} + inset) / static_cast<float>(kSize);
    icon.uvMax = (Vector2{at} + static_cast<float>(kIconTexels) - inset) / static_cast<float>(kSize);
    ++_version;
    return &_icons.emplace(name, icon).first->second;
}
