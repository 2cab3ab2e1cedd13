#pragma once
// A text element. Sizes are in canvas units; the renderer lays the glyphs out and may provide the measure.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    /// The size a string takes at a font size, in the same units.
    using Measure = std::function<Vector2(std::string_view text, float fontSize, bool bold)>;

    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// A rim around the glyphs, as a fraction of the font size (0 for none; drawn up to about 0.12).
    float outline = 0.f;
    Color outlineColor{0.f, 0.f, 0.f, 0.85f};

    /// The size the text needs, by the installed measure.
    Vector2 PreferredSize() const;
    /// Installs the measure; an empty one restores the default: half the font size per character, one font size per line.
    static void SetMeasure(Measure measure);

private:
    static inline Measure _measure;
};
