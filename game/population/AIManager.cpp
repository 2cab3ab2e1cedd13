/*
 * Fills the beach with bots, keeps a pool of switched-off customers and brings them by bus when
 * the backpack reports a delivery. The bus is a state machine: Parked, Arriving, Opening,
 * Unloading, Waiting, Closing, Leaving and back to Parked, moved on by tween callbacks and the
 * unloading coroutine. Customers report back through DisableCustomer, and the bus departs once
 * none is left outside. Deliveries that come in meanwhile extend the current batch or queue for
 * the next one, depending on the state. It also hands out sunbeds and random textures.
 */
#include "game/population/AIManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameAudio.h"
#include "game/population/AICustomer.h"
#include "game/trade/Backpack.h"
#include "game/trade/Shop.h"

namespace {

/// The rotation a template gives its copies: its data's "rotation" in Euler degrees, else none.
Quaternion TemplateRotation(const Template& source) {
    // Each entry is checked because reading a number from a JSON value of another type throws; a
    // malformed list counts as no rotation.
    const nlohmann::json& data = source.Data();
    const auto found = data.find("rotation");
    if (found == data.end() || !found->is_array() || found->size() != 3) return Math::Identity;
    for (const nlohmann::json& angle : *found) {
        if (!angle.is_number()) return Math::Identity;
    }
    return Math::Euler((*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>());
}

}  // namespace

void AIManager::Awake() { Singleton<AIManager>::Claim(_instance, *this); }

void AIManager::OnDestroy() { Singleton<AIManager>::Release(_instance, *this); }

void AIManager::OnEnable() {
    _deliveredToken = Backpack::OnDelivered.Subscribe([this](int count) { StartCustomers(count); });
}

void AIManager::OnDisable() { Backpack::OnDelivered.Unsubscribe(_deliveredToken); }

void AIManager::Start() {
    // Set before the generators below, which place their copies by it.
    _transform = &transform();
    if (GameObject* busObject = bus.Get()) {
        _busPosition = busObject->transform().Position();
        if (const GameObject* doorsObject = doors.Get()) {
            // Measured before the doors first open. With the bus at z 10 and the doors at 12 the
            // offset is 2, so with the bus at 40 the closed doors belong at 42.
            _doorsOffset = doorsObject->transform().Position().z - _busPosition.z;
        }
    }
    GenerateBots();
    GenerateCustomers();
}

// ---------------------------------------------------------------- creation

void AIManager::GenerateBots() {
    if (!botPrefab) return;
    for (int i = 0; i < botCount; ++i) {
        // SpawnBot ignores the height of this point, so the sphere scatters the bots over a disc
        // on the ground.
        const Vector3 point = _transform->Position() + Random::InsideUnitSphere() * generateRadius;
        GameObject* bot = SpawnBot(point, botPrefab);
        if (AIMovement* movement = bot->GetComponent<AIMovement>()) _bots.emplace_back(movement);
    }
}

GameObject* AIManager::SpawnBot(const Vector3& position, const Template& source) {
    // The bot template's rotation serves customers too; the template being copied supplies its own
    // only when there is no bot template.
    const Quaternion rotation = TemplateRotation(botPrefab ? botPrefab : source);
    GameObject* copy = gameObject().GetWorld().Instantiate(source, {position.x, 0.f, position.z}, rotation);
    // The template's builder may lift its root: that height is kept.
    Transform& placed = copy->transform();
    placed.SetPosition({position.x, placed.Position().y, position.z});
    placed.SetRotation(rotation);
    return copy;
}

void AIManager::GenerateCustomers() {
    const Shop* shop = Shop::Instance();
    const Transform* point = shop ? shop->CustomerPoint() : nullptr;
    const Vector3 position = point ? point->Position() : _transform->Position();
    for (int i = 0; i < customerCount; ++i) {
        GameObject* copy = SpawnBot(position, customerPrefab);
        AICustomer* customer = copy->GetComponent<AICustomer>();
        if (!customer) {
            // Not a customer: it would never come back from the shop.
            gameObject().GetWorld().Destroy(copy);
            continue;
        }
        _customers.emplace_back(customer);
        // Being switched off is what marks a customer as free for FreeCustomer.
        copy->SetActive(false);
    }
}

// ---------------------------------------------------------------- sunbeds and textures

GameObject* AIManager::GetSunbed() {
    // Dead handles go first, so that the random pick below lands on an existing sunbed.
    std::erase_if(sunbeds, [](const Handle<GameObject>& point) { return !point; });
    if (sunbeds.empty()) return nullptr;
    const auto index = static_cast<size_t>(Random::Range(0, static_cast<int>(sunbeds.size())));
    GameObject* point = sunbeds[index].Get();
    // A sunbed is taken off the list when handed out, so no one else gets it until AddSunbed puts
    // it back.
    sunbeds.erase(sunbeds.begin() + static_cast<std::ptrdiff_t>(index));
    return point;
}

void AIManager::AddSunbed(GameObject& sunbed) { sunbeds.emplace_back(&sunbed); }

std::string AIManager::GetTexture(bool isSwimmer) const {
    const std::vector<std::string>& textures = isSwimmer ? swimmerTextures : botTextures;
    if (textures.empty()) return {};
    return textures[static_cast<size_t>(Random::Range(0, static_cast<int>(textures.size())))];
}

void AIManager::Dress(GameObject& figure, bool isSwimmer) const {
    auto* first = figure.GetComponentInChildren<MeshRenderer>(true);
    if (!first || !first->material) return;
    const std::string texture = GetTexture(isSwimmer);
    if (texture.empty()) return;
    // Holds the old material through the loop: the first replacement changes `first->material`,
    // and the remaining renderers could no longer be matched against it.
    const MaterialPtr shared = first->material;
    // A copy, because setting the texture on the shared material would change the other figures
    // that use it.
    auto own = std::make_shared<Material>(*shared);
    own->mainTexture = texture;
    for (MeshRenderer* renderer : figure.GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->material == shared) renderer->material = own;
    }
}

// ---------------------------------------------------------------- the bus

float AIManager::ClosedDoorsZ() const {
    const GameObject* busObject = bus.Get();
    return (busObject ? busObject->transform().Position().z : _busPosition.z) + _doorsOffset;
}

void AIManager::StartCustomers(int count) {
    const int pool = static_cast<int>(_customers.size());
    if (count < 1 || pool == 0) return;
    // A delivery asks for no more customers than the pool holds: 7 with a pool of 5 counts as 5.
    count = std::min(count, pool);
    switch (_busState) {
        case BusState::Parked:
            _batchDemand = count;
            _unloaded = 0;
            Arrive();
            break;
        case BusState::Arriving:
        case BusState::Opening:
        case BusState::Unloading:
            // CustomersRoutine reads the demand again on each pass, so raising it is enough even
            // while it runs.
            _batchDemand += count;
            break;
        case BusState::Waiting:
            // The doors are still open: let the new customers out at once.
            _batchDemand = _unloaded + count;
            _busState = BusState::Unloading;
            StartCoroutine(CustomersRoutine());
            break;
        case BusState::Closing:
        case BusState::Leaving:
            // The bus can no longer turn back; the count is picked up when it has parked.
            _queued += count;
            break;
    }
}

void AIManager::Arrive() {
    GameObject* busObject = bus.Get();
    const Shop* shop = Shop::Instance();
    const Transform* point = shop ? shop->CustomerPoint() : nullptr;
    _busState = BusState::Arriving;
    // With no bus or no stop to drive to, the drive is skipped and customers are still let out.
    if (!busObject || !point) {
        OpenDoors();
        return;
    }
    busObject->SetActive(true);
    GameAudio::Play("BusEngine");
    _busTween = Tween::MoveZ(busObject->transform(), point->Position().z, kArriveTime)
                    .SetEase(Ease::OutCirc)
                    .SetLink(*this)
                    .OnComplete([this] { OpenDoors(); });
}

void AIManager::OpenDoors() {
    _busState = BusState::Opening;
    GameObject* doorsObject = doors.Get();
    if (!doorsObject) {
        _busState = BusState::Unloading;
        StartCoroutine(CustomersRoutine());
        return;
    }
    GameAudio::Play("BusDoors");
    // The target is worked out only now, with the bus at its stop, because ClosedDoorsZ follows
    // the bus's current position.
    _doorsTween = Tween::MoveZ(doorsObject->transform(), ClosedDoorsZ() + kDoorsTravel, kDoorsTime)
                      .SetLink(*this)
                      .OnComplete([this] {
                          _busState = BusState::Unloading;
                          StartCoroutine(CustomersRoutine());
                      });
}

AICustomer* AIManager::FreeCustomer() const {
    for (const Handle<AICustomer>& customer : _customers) {
        if (customer && !customer->gameObject().ActiveSelf()) return customer.Get();
    }
    return nullptr;
}

Routine AIManager::CustomersRoutine() {
    while (_unloaded < _batchDemand) {
        AICustomer* customer = FreeCustomer();
        if (!customer) {
            // Every customer is out: the next to come back goes again.
            co_await NextFrame();
            continue;
        }
        // Enabling the customer sets it walking to the shop.
        customer->gameObject().SetActive(true);
        _activeCustomers.emplace_back(customer);
        ++_unloaded;
        // Leaves without the pause after the last customer. Nothing is awaited between here and
        // the change to Waiting, so no delivery can slip in between and be missed.
        if (_unloaded >= _batchDemand) break;
        // Less a hair, so that the clock's rounding does not make it one frame more.
        co_await WaitSeconds(gameObject().GetWorld().time().deltaTime * kCustomerIntervalFrames - 1e-4f);
    }
    _busState = BusState::Waiting;
    std::erase_if(_activeCustomers, [](const Handle<AIMovement>& customer) { return !customer; });
    // Those who came back during unloading did not trigger the departure in DisableCustomer, so if
    // all are back already it has to start here.
    if (_activeCustomers.empty()) Depart();
}

void AIManager::DisableCustomer(AIMovement& customer) {
    const auto found = std::find(_activeCustomers.begin(), _activeCustomers.end(), &customer);
    if (found != _activeCustomers.end()) _activeCustomers.erase(found);
    std::erase_if(_activeCustomers, [](const Handle<AIMovement>& active) { return !active; });
    // The bus leaves only once the whole batch is out and back.
    if (_activeCustomers.empty() && _busState == BusState::Waiting) Depart();
}

void AIManager::Depart() {
    // Set before the doors move, so that a delivery from now on is queued instead of joining the
    // finished batch.
    _busState = BusState::Closing;
    _batchDemand = _unloaded = 0;
    // The steps run from tween callbacks after this method has returned, so they capture only
    // `this` and look the bus up again. A missing bus or missing doors skip their step, and the
    // chain still ends in Parked.
    auto drive = [this] {
        _busState = BusState::Leaving;
        GameObject* busObject = bus.Get();
        auto park = [this] {
            if (GameObject* parked = bus.Get()) {
                // Back to its starting place while out of use, so that the next arrival drives in
                // from there.
                parked->transform().SetPosition(_busPosition);
                parked->SetActive(false);
            }
            // Must come before StartCustomers, which in the Leaving state would only queue the
            // count again. The exchange empties the queue before the new batch begins.
            _busState = BusState::Parked;
            if (_queued > 0) StartCustomers(std::exchange(_queued, 0));
        };
        if (!busObject) {
            park();
            return;
        }
        Transform& moved = busObject->transform();
        GameAudio::Play("BusEngine", 1.1f);
        _busTween = Tween::MoveZ(moved, moved.Position().z - kLeaveDistance, kLeaveTime)
                        .SetEase(Ease::InCirc)
                        .SetLink(*this)
                        .OnComplete(park);
    };
    GameObject* doorsObject = doors.Get();
    if (!doorsObject) {
        drive();
        return;
    }
    GameAudio::Play("BusDoors", 0.9f);
    _doorsTween =
        Tween::MoveZ(doorsObject->transform(), ClosedDoorsZ(), kDoorsTime).SetLink(*this).OnComplete(drive);
}
