#pragma once
// Footprints behind a walking character: scrolls the trail's texture with the walker's speed and, once the trail
// is older than `clearTime` and the walker stands still, cuts it off and starts a new one. A cut-off trail stays
// where it lies until its footprints have faded, then removes itself.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

class IMovable;
class TrailRenderer;

class TrailGenerator : public Component {
public:
    /// Trails that live this long or less are never cut off.
    static constexpr float kMinClearTime = 10.f;

    Template generatorPrefab;
    float clearTime = 15.f;

    bool IsLive() const { return _isActive; }
    float Age() const { return _time; }
    const IMovable* Mover() const { return _movement; }

    /// Cuts this trail off and starts a new one under the same parent.
    void RespawnMesh();

    /// Enabled trails, live and cut off.
    static const std::vector<TrailGenerator*>& All() { return _enabled; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CleaningLoop(float deltaTime);
    /// The walker this trail belongs to is the backpack's.
    bool FollowsBackpack() const;

    float _time = 0.f;
    Handle<TrailRenderer> _trail;
    MaterialPtr _material;
    const IMovable* _movement = nullptr;
    Handle<Component> _movementComponent;
    bool _isActive = true;
    /// Time since the trail was cut off.
    float _detachedTime = 0.f;
    Notification<>::Token _respawnToken = 0;
    static inline std::vector<TrailGenerator*> _enabled;
};
