/*
 * Turns held keys, the on-screen joystick and the gamepad stick into impulses on the rigidbody and
 * a gradual turn of the visible model, then takes cash from the grid the body stands in. Steering
 * hangs on one flag: a dig or the bungalow's volume clears it, and the finish-digging and
 * close-bungalow events both set it again through AllowMove. The trigger callbacks choose the
 * active grid, and the per-frame update rechecks it against the character's own colliders.
 */
#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/building/Bungalow.h"
#include "game/hunting/DiggingHandler.h"
#include "game/player/AnimationEventHandler.h"
#include "game/player/CustomJoystick.h"
#include "game/trade/Backpack.h"
#include "game/trade/Cash.h"
#include "game/trade/CashContainer.h"
#include "game/ui/UIManager.h"

namespace {

// Input space, before SteeringRotation is applied: up is +x and right is -z.
const std::array<std::pair<Key, Vector3>, 4> kKeyDirections{{
    {Key::Left, {0, 0, 1}},
    {Key::Right, {0, 0, -1}},
    {Key::Up, {1, 0, 0}},
    {Key::Down, {-1, 0, 0}},
}};

/// Slack of the body's overlap test, so that a touch at the very edge still counts.
constexpr float kTouchMargin = 0.01f;

// The threshold is on the squared length, so it stands for a length of one millionth; shorter
// input has no usable heading.
bool IsZero(const Vector3& v) { return Math::SqrMagnitude(v) < 1e-12f; }

}  // namespace

Quaternion PlayerMovement::SteeringRotation() { return Math::AngleAxis(kSteeringDegrees, Math::Up); }

void PlayerMovement::OnEnable() {
    // The handlers capture `this`, so the tokens are kept for OnDisable to end the subscriptions.
    _diggingToken = DiggingHandler::OnDigging.Subscribe([this] { StartDigging(); });
    _finishDiggingToken = AnimationEventHandler::OnFinishDigging.Subscribe([this](bool val) { AllowMove(val); });
    _closeBungalowToken = Bungalow::OnCloseBungalow.Subscribe([this](bool val) { AllowMove(val); });
}

void PlayerMovement::OnDisable() {
    DiggingHandler::OnDigging.Unsubscribe(_diggingToken);
    AnimationEventHandler::OnFinishDigging.Unsubscribe(_finishDiggingToken);
    Bungalow::OnCloseBungalow.Unsubscribe(_closeBungalowToken);
}

void PlayerMovement::Start() {
    _rb = gameObject().GetComponent<Rigidbody>();
    _joystick = CustomJoystick::Instance();
}

float PlayerMovement::Speed() const { return _rb ? Math::Magnitude(_rb->Velocity()) : 0.f; }

bool PlayerMovement::IsMove() const {
    // Reports steering, not motion: a touched joystick counts even when it is not deflected, while
    // a body that slides on without input does not.
    return (_joystick && _joystick->IsTouched()) || _isMoveKeyPressed || _isStickMoved;
}

Vector3 PlayerMovement::StickDirection(Vector2 stick) {
    const float length = std::min(glm::length(stick), 1.f);
    // Also keeps a centred stick from being divided by its own zero length below.
    if (length <= kStickDeadZone) return Vector3{0.f};
    // Rescaled so that the push starts from 0 at the edge of the dead zone instead of jumping to
    // 0.2: a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    const float magnitude = (length - kStickDeadZone) / (1.f - kStickDeadZone);
    return Vector3{stick / glm::length(stick) * magnitude, 0.f};
}

void PlayerMovement::Update() {
    Movement();
    UpdateCashContainer();
    speed = Backpack::IsInstanceFull() ? kFullBackpackSpeed : kSpeed;
}

void PlayerMovement::UpdateCashContainer() {
    CashContainer* grid = _activeCashContainer.Get();
    if (!grid) return;
    // Sensing volumes the character carries may still touch the grid after its body has left.
    if (!_activeCashVolume || !BodyTouches(*_activeCashVolume)) {
        // Reached also when the volume itself no longer exists. Collecting resumes only after
        // another OnTriggerEnter.
        _activeCashContainer = nullptr;
        return;
    }
    // Checked before GetProduct, so that no bundle is asked for without a place to fly to.
    Backpack* backpack = Backpack::Instance();
    if (!backpack) return;
    Products::Cash* bundle = grid->GetProduct();
    if (!bundle) return;
    // The flight outlasts this call, so the callback holds a handle and tests it in case the
    // bundle is gone by the time it lands.
    const Handle<Products::Cash> landed = bundle;
    bundle->FlyTo(backpack->transform(), Vector3{0.f}, Math::Identity, [landed] {
        if (landed) landed->ReturnToPool();
    });
    PunchMoneyCounter();
}

void PlayerMovement::PunchMoneyCounter() {
    const UIManager* ui = UIManager::Instance();
    RectTransform* counter = ui ? ui->MoneyCounterRect() : nullptr;
    if (!counter) return;
    Transform* punched = &counter->transform();
    Tween::ScaleY(*punched, kMoneyPunchScale, kMoneyPunchSeconds).SetEase(Ease::OutQuad).OnComplete([punched] {
        Tween::ScaleY(*punched, 1.f, kMoneyPunchSeconds).SetEase(Ease::OutQuad);
    });
}

void PlayerMovement::Movement() {
    if (UIManager::IsPointerOverUIObject() || !_isAllowMove) return;

    _isMoveKeyPressed = false;
    Vector3 keys{0.f};
    for (const auto& [key, direction] : kKeyDirections) {
        if (!Input::GetKey(key)) continue;
        keys += direction;
        _isMoveKeyPressed = true;
    }
    if (_isMoveKeyPressed) {
        // Left and Up add up to (1, 0, 1), length 1.41; normalising keeps diagonal steering as
        // strong as a single key. Opposite keys cancel out, and the heading is then left alone.
        keys = Math::Normalized(keys);
        ApplyImpulse(keys);
        if (!IsZero(keys)) TurnBody(keys);
    }
    if (_joystick && _joystick->IsTouched()) {
        const Vector3 direction = _joystick->DirectionXZ();
        ApplyImpulse(direction);
        if (!IsZero(direction)) TurnBody(direction);
    }
    // The gamepad's stick steers as the on-screen joystick does.
    const Vector3 stick = StickDirection(Input::PadStick());
    _isStickMoved = !IsZero(stick);
    if (_isStickMoved) {
        // Maps the stick into the space of the key table: up (0, 1) becomes (1, 0, 0) like
        // Key::Up, and right (1, 0) becomes (0, 0, -1) like Key::Right.
        const Vector3 direction{stick.y, 0.f, -stick.x};
        ApplyImpulse(direction);
        TurnBody(direction);
    }
}

void PlayerMovement::ApplyImpulse(const Vector3& input) {
    // The frame time keeps the sum of a second's impulses about equal at different frame rates: at
    // speed 35, a 0.02 s frame gives 0.7 for full input.
    if (_rb) _rb->AddForce(SteeringRotation() * (input * speed * Clock::DeltaTime()), ForceMode::Impulse);
}

void PlayerMovement::TurnBody(const Vector3& direction) {
    if (!body) return;
    Transform& model = body->transform();
    const Vector3 ahead = SteeringRotation() * Math::Normalized(Vector3{direction.x, 0.f, direction.z});
    const Quaternion target = Math::LookRotation(ahead, Math::Up);
    // Covers a share of the remaining turn, so the model slows as it nears the heading: a 0.02 s
    // frame takes 0.02 * 14 = 0.28 of it.
    model.SetRotation(Math::Slerp(model.Rotation(), target, Clock::DeltaTime() * rotationSpeed));
}

void PlayerMovement::StartDigging() {
    _isAllowMove = false;
    // Blocking the input alone would let the velocity from earlier impulses carry the body on.
    if (_rb) _rb->SetVelocity(Vector3{0.f});
}

void PlayerMovement::Push(const Vector3& areaPosition) {
    if (!_rb) return;
    Vector3 offset = transform().Position() - areaPosition;
    offset.y = 0.f;
    // The fade works on the squared distance: at 1 unit the push is (1 - 1/4) * 5 = 3.75, and from
    // 2 units on the clamp makes it zero.
    const float k = std::clamp(Math::SqrMagnitude(offset), 0.f, kPushReachSquared);
    _rb->AddForce(Math::Normalized(offset) * (1.f - k / kPushReachSquared) * kPushStrength, ForceMode::Impulse);
}

bool PlayerMovement::BodyTouches(const Collider& other) const {
    const PhysicsWorld* physics = PhysicsWorld::Get();
    bool hasBody = false;
    for (const SphereCollider* own : gameObject().GetComponents<SphereCollider>()) {
        if (own->isTrigger || !own->Enabled() || !physics) continue;
        hasBody = true;
        const Vector3 scale = transform().LossyScale();
        // Takes the larger horizontal scale: a radius of 0.5 under scales 2 and 1 is tested as
        // 1.01.
        const float radius = own->radius * std::max(std::abs(scale.x), std::abs(scale.z)) + kTouchMargin;
        const std::vector<Collider*> touching = physics->OverlapCircle(transform().TransformPoint(own->center), radius);
        if (std::ranges::find(touching, &other) != touching.end()) return true;
    }
    // With no solid sphere, or no physics world to ask, the trigger callback is taken at its word.
    return !hasBody;
}

void PlayerMovement::OnTriggerEnter(Collider& other) {
    GameObject& entered = other.gameObject();
    if (entered.CompareTag(CashContainer::kTag)) {
        CashContainer* grid = entered.GetComponent<CashContainer>();
        if (!grid || !BodyTouches(other)) return;
        _activeCashContainer = grid;
        _activeCashVolume = &other;
        return;
    }
    if (!entered.CompareTag("BungalowTrigger") || !BodyTouches(other)) return;
    _isAllowMove = false;
    if (UIManager* ui = UIManager::Instance()) ui->ToggleOverlay(true, true);
}

void PlayerMovement::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag(CashContainer::kTag)) return;
    const CashContainer* grid = other.gameObject().GetComponent<CashContainer>();
    // Neither leaving some other grid nor a carried volume leaving this one may end the
    // collection.
    if (grid && grid == _activeCashContainer.Get() && !BodyTouches(other)) _activeCashContainer = nullptr;
}
