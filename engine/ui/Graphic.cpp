/*
 * Resolves a graphic's rectangle through a cache keyed by structure version and fades its colour
 * by canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const {
    if (_rectVersion != GameObject::StructureVersion()) {
        _rect = gameObject().GetComponent<RectTransform>();
        _rectVersion = GameObject::StructureVersion();
    }
    return _rect;
}

bool Graphic::IsShown() const { return Enabled() && gameObject().ActiveInHierarchy(); }

Color Graphic::DrawColor() const {
    Color faded = color;
    // Fades a copy: alpha 0.8 under a 0.5 group draws at 0.4, while color stays unchanged.
    faded.a *= CanvasGroup::Combined(gameObject()).alpha;
    return faded;
}
