#pragma once
// Behaviour attached to a GameObject. The world calls the steps in this order:
// Awake (creation) -> OnEnable -> Start (before the first Update) -> Update / LateUpdate every frame
// -> OnDisable -> OnDestroy. Trigger callbacks come from the physics step.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

class Collider;
class GameObject;
class Transform;
class World;

class Component : public Lifetime {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, awake, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the routine to its first wait now; the world resumes it from then on.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Without an override the world learns at the first call that there is nothing to call each frame.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    uint64_t _order = 0;  // creation order in the world
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyPending = false;
    bool _hasUpdate = true;
    bool _hasLateUpdate = true;
};
