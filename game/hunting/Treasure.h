#pragma once
// A dug-up find: shown by the reveal overlay, carried in the backpack, displayed on the shop counter.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class Treasure : public Component {
public:
    /// The visible model; receives the outline.
    Handle<GameObject> model;
    float scaleForShop = 1.f;
    int price = 0;
    /// Shown by the overlay; when empty the overlay shows the object's name.
    std::string visibleName;
    bool isChest = false;

    int Price() const { return price; }
    float ScaleForShop() const { return scaleForShop; }
    const std::string& VisibleName() const { return visibleName; }
    bool IsChest() const { return isChest; }

    /// A white outline of width 3 on the model's visible parts.
    void AddOutline();
    /// Hops onto a shop counter slot at `position` (world), shrinking or growing to the shop scale.
    void FlyTo(const Vector3& position);
};
