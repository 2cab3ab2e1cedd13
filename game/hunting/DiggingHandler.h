#pragma once
// The dig button and everything a dig sets off at once: the close-up dig camera, the digging notification
// that stops the player, starts the dig animation and marks the detected points dug up, and a hole in the sand
// under the detector that grows for 2 s and stays for half a minute. A dig that turns up nothing ends in a
// puff of sand and a short "Nothing here" over the hole.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"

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
    static constexpr const char* kNothingHereText = "Nothing here";
    static constexpr float kNothingHereSeconds = 1.2f;
    static constexpr float kNothingHereHeight = 1.6f;
    static constexpr int kPuffGrains = 10;
    static constexpr float kPuffSeconds = 0.5f;
    static constexpr float kPuffGrainRadius = 0.07f;
    static constexpr Color kPuffColor{0.91f, 0.79f, 0.56f, 1.f};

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
    static bool AnyPointDugUp();
    static void ShowNothingHere(const Vector3& at);

    bool _isDig = false;
    bool _found = false;
    Notification<>::Token _clickToken = 0;
    std::vector<Handle<GameObject>> _holes;
};
