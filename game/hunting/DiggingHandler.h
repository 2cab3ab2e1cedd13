#pragma once
// The dig button and everything a dig sets off at once: the close-up dig camera, the digging notification
// that stops the player, starts the dig animation and marks the detected points dug up, and a hole in the sand
// under the detector that grows for 2 s and stays for half a minute.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/core/Template.h"

class Button;
class VirtualCamera;

class DiggingHandler : public Component {
public:
    /// Raised once per accepted dig press.
    static inline Notification<> OnDigging;

    static constexpr int kDigPriority = 100;
    static constexpr float kHoleGrowSeconds = 2.f;
    static constexpr float kScoopSeconds = 0.5f;
    static constexpr float kHoleLifeSeconds = 30.f;
    static constexpr float kHoleFlattenSeconds = 0.5f;

    /// The close-up view while digging.
    Handle<VirtualCamera> digCamera;
    /// The hole model; its own height in the world is the hole's height.
    Template holePrefab;
    Handle<Button> diggingButton;

    /// The dig action.
    void Dig();
    bool IsDigging() const { return _isDig; }
    /// Holes still in the sand.
    int HoleCount() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnHole();
    void FinishHole(const Handle<GameObject>& hole);
    Routine DestroyHole(Handle<GameObject> hole);
    Routine ScoopSounds();
    void SetCameraPriority(int priority) const;

    bool _isDig = false;
    Notification<>::Token _clickToken = 0;
    std::vector<Handle<GameObject>> _holes;
};
