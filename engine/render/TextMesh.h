#pragma once
// A text in the world (prices over areas, labels): laid out around its object's position by `alignment`,
// in the object's xy plane, or turned to face the camera.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Text.h"

class TextMesh : public Component {
public:
    std::string text;
    /// World units per em.
    float fontSize = 1.f;
    Color color = Color::White();
    /// Which point of the text block sits on the object's position.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Faces the camera (upright on screen) instead of lying in the object's xy plane.
    bool faceCamera = true;
    /// A rim around the glyphs, as a fraction of the font size (0 for none).
    float outline = 0.f;
    Color outlineColor{0.f, 0.f, 0.f, 0.85f};
    /// Drawn over the scenery instead of behind what stands nearer.
    bool overScenery = false;

    static const std::vector<TextMesh*>& All() { return _enabled; }

protected:
    void OnEnable() override { _enabled.push_back(this); }
    void OnDisable() override { std::erase(_enabled, this); }

private:
    static inline std::vector<TextMesh*> _enabled;
};
