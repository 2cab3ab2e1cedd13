#pragma once
// The icon at the screen edge nearest to the shop while the shop is off-screen.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class RectTransform;

class IconNotify : public Component {
public:
    /// Canvas units between the icon's centre and the canvas edges.
    static constexpr float Indent = 40.f;
    /// The extra margin at the top, clear of the counters.
    static constexpr float kTopMargin = 120.f;
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.1f;

    /// Once: hides the icon (scale zero, inactive).
    void Init();
    void ShowIcon();
    void HideIcon();
    /// Puts the icon at `objectPosition` (canvas units from the centre), kept inside the edges of a canvas of
    /// `screenSize`.
    void UpdatePosition(const Vector2& screenSize, const Vector2& objectPosition);

protected:
    void Start() override;

private:
    RectTransform* _rect = nullptr;
    bool _isInitialized = false;
};
