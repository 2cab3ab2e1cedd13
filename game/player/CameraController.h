#pragma once
// On the virtual camera that films the player: glides the field of view between `startFOV` and `targetFOV` as
// the backpack fills, and makes the first palm on the line from the camera to the player see-through.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class PalmMaterialController;
class VirtualCamera;

class CameraController : public Component {
public:
    /// Share of the remaining field-of-view difference closed per second.
    static constexpr float kFovRate = 0.5f;

    Handle<GameObject> player;
    float startFOV = 55.f;
    float targetFOV = 60.f;
    /// Layers the palm ray tests.
    uint32_t mask = ~0u;

    /// The field of view glided towards now.
    float TargetFov() const;
    float Fov() const;
    PalmMaterialController* CurrentPalm() const { return _currentPalm.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void PalmRaycast();

    Handle<VirtualCamera> _cam;
    Transform* _transform = nullptr;
    Handle<PalmMaterialController> _currentPalm;
};
