#pragma once
// A screen-space overlay canvas: the top of a tree of rectangles and graphics, drawn over the 3D view.
// It scales with the screen: a reference resolution is matched by width, by height or in between, or fitted.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Graphic;
class World;

class Canvas : public Component {
public:
    Canvas() { _all.push_back(this); }
    ~Canvas() override { std::erase(_all, this); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Vector2 referenceResolution{1080.f, 1920.f};
    /// 0 matches the width, 1 the height, values between blend the two on a logarithmic scale.
    float matchWidthOrHeight = 0.f;
    /// Instead of matching, the largest scale that keeps the whole reference on screen: a screen wider or
    /// taller than the reference's shape gets room at its sides, never a layout cut off or crowding the view.
    bool expand = false;
    /// Canvases with a higher order are drawn later, on top.
    int sortOrder = 0;

    /// Screen pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    static float ScaleFactorFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight,
                                bool expand = false);

    /// Not below another canvas.
    bool IsRootCanvas() const;
    /// Shown: enabled and active in the hierarchy.
    bool IsShown() const;
    /// The shown root canvases, back to front: by sort order, then in creation order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);
    /// The shown graphics below this canvas, back to front: depth first in hierarchy (sibling) order.
    /// A disabled canvas below hides its part of the tree.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    /// The shown graphics of every shown root canvas, back to front.
    static std::vector<Graphic*> GraphicsInDrawOrder(const World& world);

private:
    /// A graphic of the tree and the canvases on its way up to this one, which hide it when disabled.
    struct TreeGraphic {
        Graphic* graphic;
        std::vector<const Canvas*> canvases;
    };
    /// The graphics of the tree in draw order, shown or not; collected again only when a hierarchy changed.
    const std::vector<TreeGraphic>& TreeGraphics() const;

    /// Every canvas in creation order, so that finding the roots does not walk every component of the world.
    static inline std::vector<Canvas*> _all;

    mutable std::vector<TreeGraphic> _tree;
    mutable uint64_t _treeVersion = 0;
};

/// Fades, locks or lets clicks through a part of the user interface: its object and everything below.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;

    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined effect of the enabled groups on the object and its ancestors.
    static Effect Combined(const GameObject& object);
};
