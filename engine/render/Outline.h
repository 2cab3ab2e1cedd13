#pragma once
// An outline around the visible parts of every mesh renderer of this object and its children.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Outline : public Component {
public:
    Color outlineColor = Color::White();
    /// In screen pixels.
    float outlineWidth = 3.f;

    static const std::vector<Outline*>& All() { return _enabled; }

protected:
    void OnEnable() override { _enabled.push_back(this); }
    void OnDisable() override { std::erase(_enabled, this); }

private:
    static inline std::vector<Outline*> _enabled;
};
