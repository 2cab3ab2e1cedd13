#pragma once
// Virtual cameras ask for a view; the CameraBrain on the real camera films the one with the highest
// priority and blends to a new one with a short ease-in-out.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class Camera;

class VirtualCamera : public Component {
public:
    /// The highest priority among enabled virtual cameras is live; ties go to the one enabled last.
    int priority = 10;
    /// Lens: vertical field of view in degrees.
    float fieldOfView = 60.f;
    /// With a follow target the camera sits at the target's position plus followOffset (world axes).
    Handle<GameObject> follow;
    Vector3 followOffset{0.f};
    /// Seconds to close most of the gap to the follow position; 0 follows rigidly.
    float followDamping = 0.f;
    /// With a look-at target the camera turns to the target's position plus lookAtOffset.
    Handle<GameObject> lookAt;
    Vector3 lookAtOffset{0.f};
    // Without targets the camera keeps its own transform: a fixed pose.

    /// Moves this object to the pose its targets ask for. The brain calls it every frame.
    void UpdatePose(float deltaTime);

    /// Every enabled virtual camera whose object is active, in enable order.
    static const std::vector<VirtualCamera*>& All() { return _enabled; }
    uint64_t EnableOrder() const { return _enableOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _enableOrder = 0;
    bool _hasPose = false;
    static inline std::vector<VirtualCamera*> _enabled;
    static inline uint64_t _enableCounter = 0;
};

class CameraBrain : public Component {
public:
    /// Seconds of the ease-in-out from one live virtual camera to the next.
    float blendTime = 0.6f;

    bool IsBlending() const { return _blending; }
    /// The live virtual camera (the blend's destination while blending), or nullptr.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }

    /// The highest-priority enabled virtual camera, or nullptr.
    static VirtualCamera* HighestPriority();

protected:
    void LateUpdate() override;

private:
    struct Pose {
        Vector3 position{0.f};
        Quaternion rotation{1, 0, 0, 0};
        float fieldOfView = 60.f;
    };
    static Pose PoseOf(const VirtualCamera& camera);
    void Apply(const Pose& pose);
    Pose Current() const;

    Handle<VirtualCamera> _live;
    Handle<VirtualCamera> _from;  // blending from this camera while it lives, else from _fromPose
    Pose _fromPose;
    float _blendElapsed = 0;
    bool _blending = false;
    bool _hasView = false;  // a virtual camera has been filmed before
};
