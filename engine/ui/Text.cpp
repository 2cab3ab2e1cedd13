/*
 * Measures text with the installed function, or with a fixed-width estimate when there is none.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

Vector2 FixedAdvance(std::string_view text, float fontSize) {
    size_t lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // the first byte of a UTF-8 character
            longest = std::max(longest, ++current);
        }
    }
    // "ab\nabc" at size 36 has a longest line of 3 characters, giving 54 by 72. Empty text still
    // takes one line's height.
    return {static_cast<float>(longest) * fontSize * 0.5f, static_cast<float>(lines) * fontSize};
}

}  // namespace

Vector2 Text::PreferredSize() const { return _measure ? _measure(text, fontSize, bold) : FixedAdvance(text, fontSize); }

void Text::SetMeasure(Measure measure) { _measure = std::move(measure); }
