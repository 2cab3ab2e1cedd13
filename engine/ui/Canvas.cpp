/*
 * Works out which canvases and graphics a world shows, in which order they draw, how far a canvas
 * is scaled and what the canvas groups do to an object. A walk of the hierarchy is cached per
 * canvas and redone when the structure version moves. Visibility is filtered on each request
 * instead, so switching a component on or off needs no new walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScreenSize.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace {

// The canvases vector serves as a stack of those met on the way down, and each entry stores a copy
// of it. A parent's graphics are added before its children's, which puts children on top.
template <class Entry>
void CollectGraphics(const Transform& node, std::vector<const Canvas*>& canvases, std::vector<Entry>& out) {
    const GameObject& object = node.gameObject();
    const size_t outer = canvases.size();
    for (const Canvas* nested : object.GetComponents<Canvas>()) canvases.push_back(nested);
    for (Graphic* graphic : object.GetComponents<Graphic>()) out.push_back({graphic, canvases});
    for (const Transform* child : node.Children()) CollectGraphics(*child, canvases, out);
    // Drops this object's canvases again, otherwise the next sibling would be hidden by a canvas
    // it is not under.
    canvases.resize(outer);
}

}  // namespace

float Canvas::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(ScreenSize::Width()), static_cast<float>(ScreenSize::Height())},
                          referenceResolution, matchWidthOrHeight, expand);
}

float Canvas::ScaleFactorFor(Vector2 screenSize, Vector2 reference, float match, bool expand) {
    // Keeps the divisions and logarithms below finite.
    if (reference.x <= 0 || reference.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.f;
    if (expand) return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // A 2160x1920 screen against 1080x1920 gives logarithms 1 and 0; a match of 0.5 blends them to
    // 0.5, a scale of about 1.41. With expand the result is 1.
    return std::exp2(Math::Lerp(logWidth, logHeight, match));
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    // The search starts at the parent so that the canvas does not find itself.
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
    // Stability keeps canvases of equal order in the creation order of _all.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

const std::vector<Canvas::TreeGraphic>& Canvas::TreeGraphics() const {
    if (_treeVersion != GameObject::StructureVersion()) {
        _tree.clear();
        std::vector<const Canvas*> canvases;
        CollectGraphics(transform(), canvases, _tree);
        _treeVersion = GameObject::StructureVersion();
    }
    return _tree;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    for (const TreeGraphic& entry : TreeGraphics()) {
        // An inactive object hides its subtree, and so does a disabled canvas.
        if (!entry.graphic->Enabled() || !entry.graphic->gameObject().ActiveInHierarchy()) continue;
        if (std::ranges::all_of(entry.canvases, [](const Canvas* canvas) { return canvas->Enabled(); })) {
            graphics.push_back(entry.graphic);
        }
    }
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
            // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. One false flag on the way up is
            // enough to lock.
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        }
    }
    return effect;
}
