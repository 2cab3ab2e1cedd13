#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScreenSize.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace {

/// Depth first; an inactive object or a disabled canvas hides its subtree.
void CollectGraphics(const Transform& node, std::vector<Graphic*>& out) {
    const GameObject& object = node.gameObject();
    if (!object.ActiveInHierarchy()) return;
    for (Canvas* nested : object.GetComponents<Canvas>()) {
        if (!nested->Enabled()) return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->Enabled()) out.push_back(graphic);
    }
    for (const Transform* child : node.Children()) CollectGraphics(*child, out);
}

}  // namespace

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(ScreenSize::Width()), static_cast<float>(ScreenSize::Height())},
                          referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactorFor(Vector2 screenSize, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.f;
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, match));
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

bool Canvas::IsShown() const { return Enabled() && gameObject().ActiveInHierarchy(); }

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : _all) {
        if (&canvas->gameObject().GetWorld() == &world && canvas->IsShown() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    CollectGraphics(transform(), graphics);
    return graphics;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const World& world) {
    std::vector<Graphic*> graphics;
    for (const Canvas* canvas : RootCanvasesInDrawOrder(world)) {
        const std::vector<Graphic*> own = canvas->GraphicsInDrawOrder();
        graphics.insert(graphics.end(), own.begin(), own.end());
    }
    return graphics;
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return effect;
}
