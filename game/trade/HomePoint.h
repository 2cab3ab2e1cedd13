#pragma once
// Leads the player back to the shop: the edge icon while the shop is off-screen, and the arrow beside the player
// while the backpack is full (or, during the tutorial, towards the tutorial's target).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/math/Math.h"

class Arrow;
class GameObject;
class IconNotify;
class Transform;

class HomePoint : public Component {
public:
    // Set in the scene.
    Handle<IconNotify> icon;
    Handle<Arrow> arrow;
    /// The place the indicator leads to.
    Handle<GameObject> shopPoint;

    bool IsIconVisible() const { return _isIconVisible; }
    bool IsArrowVisible() const { return _isArrowVisible; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// `shopOnScreen`: the shop point on the main canvas.
    void UpdateHomeIcon(Vector2 shopOnScreen);
    /// `targetOnScreen`: the target on the main canvas.
    void UpdateArrow(const Transform& target, Vector2 targetOnScreen);
    void HideArrow() { _isArrowVisible = false; }

    bool _isIconVisible = false;
    bool _isArrowVisible = false;
    Notification<>::Token _arrowHideToken = 0;
};
