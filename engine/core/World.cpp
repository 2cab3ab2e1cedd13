/*
 * Owns the game objects and drives their components through one frame per Step call. New
 * components pass through Awake, OnEnable and Start before they join the update lists, which are
 * kept in order of creation. Destroy and LoadScene only record a request, which Step carries out
 * after the late updates and before rendering. Removal leaves null entries in the main lists so
 * that positions hold during loops, and Compact closes the gaps later. Routines are held here too
 * and resume between the updates and the late updates.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Template.h"

namespace {
World* g_current = nullptr;
// DontDestroyOnLoad gives objects this id, and ProcessSceneLoad spares root objects that carry it.
constexpr int kPersistentSceneId = 0;
}  // namespace

World::World() {
    assert(!g_current && "one world at a time");
    g_current = this;
}

World::~World() {
    // Tear down every object with its disable and destroy steps.
    for (size_t i = 0; i < _objects.size(); ++i) {
        // Only roots are started from here, because DestroyNow takes the children along. It
        // empties slots without erasing them, so the index stays right even if OnDestroy creates
        // objects and the list grows.
        if (_objects[i] && !_objects[i]->transform().Parent()) DestroyNow(*_objects[i]);
    }
    _routines.clear();
    _objects.clear();
    _subsystems.clear();
    // Cleared last, so that OnDestroy code and the subsystems' teardown can still reach
    // World::Current.
    g_current = nullptr;
}

World& World::Current() {
    assert(g_current && "no world");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->_sceneId = _activeSceneId;
    _objects.push_back(std::move(object));
    // Passing false keeps the local values, so the new object starts at the parent's origin.
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* World::Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    GameObject* root = CreateObject(source.name + "(Clone)");
    // Placed before the build, so the builder already sees the final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    // While the depth is above zero RunPendingCreation does nothing, so an Instantiate inside a
    // builder leaves its Awake calls to the outermost one, when the whole tree exists.
    ++_buildDepth;
    if (source.build) source.build(*root, source.Data());
    --_buildDepth;
    // The position and rotation were given in world space, so the world placement is kept under
    // the parent.
    if (parent) root->transform().SetParent(parent, true);
    RunPendingCreation();
    return root;
}

GameObject* World::Instantiate(const Template& source, Transform* parent) {
    GameObject* root = CreateObject(source.name + "(Clone)");
    ++_buildDepth;
    if (source.build) source.build(*root, source.Data());
    --_buildDepth;
    // Unlike the overload with a position, this keeps the local placement, so whatever the builder
    // set on the root counts relative to the parent.
    if (parent) root->transform().SetParent(parent, false);
    RunPendingCreation();
    return root;
}

void World::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    // The flag keeps an object from being queued twice. The object itself lives on until
    // RemoveDestroyed runs.
    object->_destroyPending = true;
    _destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    GameObject::StructureChanged();
    _componentDestroyQueue.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Marks the whole tree from its root, even when called on a child, because ProcessSceneLoad
    // checks the id on roots only.
    Transform& root = object->transform().Root();
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()._sceneId = kPersistentSceneId;
        stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    }
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object && !object->_destroyPending && object->ActiveInHierarchy() && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : _objects) {
        if (object && !object->_destroyPending && object->ActiveInHierarchy() && object->Tag() == tag) {
            return object.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- component steps

void World::OnComponentAdded(Component& component) {
    // Orders only rise, so sorting by them later gives the order in which components were added.
    component._order = _nextOrder++;
    _components.push_back(&component);
    for (TypedComponents& typed : _typed) {
        if (typed.matches(component)) typed.items.push_back(&component);
    }
    _pendingCreation.emplace_back(&component);
}

void World::Awaken(Component& component) {
    if (component._awoken) return;
    // Set before the call, so Awake cannot run twice if it leads back here.
    component._awoken = true;
    component.Awake();
    // Awake may have destroyed its own component, which then gets neither OnEnable nor Start.
    if (component._destroyPending) return;
    _pendingStart.emplace_back(&component);
    _startsPending = true;
    if (component._enabled && component.gameObject().ActiveInHierarchy()) EnableComponent(component);
}

void World::EnableComponent(Component& component) {
    // Set even when OnEnable has already been called, so RunStartSteps looks again at components
    // that were waiting.
    _startsPending = true;
    // The flag pairs the calls: OnEnable runs once until DisableComponent clears it, and OnDisable
    // runs only after an OnEnable.
    if (component._enableCalled) return;
    component._enableCalled = true;
    component.OnEnable();
}

void World::DisableComponent(Component& component) {
    if (!component._enableCalled) return;
    component._enableCalled = false;
    component.OnDisable();
}

void World::RunPendingCreation() {
    if (_buildDepth > 0) return;
    // Awake may create more objects; they join the same pass.
    for (size_t i = 0; i < _pendingCreation.size(); ++i) {
        // Reached by index through a handle: an Awake may grow the list and move its storage, or
        // leave an entry whose component is gone.
        Component* component = _pendingCreation[i].Get();
        if (component && !component->_destroyPending && component->gameObject().ActiveInHierarchy()) {
            Awaken(*component);
        }
    }
    _pendingCreation.clear();
}

void World::RunStartSteps() {
    // Components wait while disabled or inactive; until one is enabled, activated or added, all keep waiting.
    if (!_startsPending) return;
    // Cleared before the loop, so that a component enabled by someone's Start sets it again and
    // causes another pass next frame.
    _startsPending = false;
    // The components that keep waiting move to the front, in order. A start step may add components; they join
    // the same pass.
    size_t waiting = 0;
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* component = _pendingStart[i].Get();
        if (!component || component->_started || component->_destroyPending) continue;
        if (!component->_enabled || !component->gameObject().ActiveInHierarchy()) {
            // With A and C disabled in [A, B, C], A stays at 0, B starts, C moves to 1, and the
            // final resize keeps two entries.
            if (waiting != i) _pendingStart[waiting] = std::move(_pendingStart[i]);
            ++waiting;
            continue;
        }
        component->_started = true;
        AddToSteps(*component);
        component->Start();
    }
    _pendingStart.resize(waiting);
}

void World::AddToSteps(Component& component) {
    // Goes into both the update and the late update list; RunUpdates drops it from a list whose
    // step it lacks.
    for (std::vector<Stepper>& stepping : _stepping) {
        // A component that starts late still gets its place by creation: order 5 goes between 3
        // and 8. The order is stored beside the pointer, so the search also works across entries
        // that Forget has nulled.
        const auto place = std::upper_bound(stepping.begin(), stepping.end(), component._order,
                                            [](uint64_t order, const Stepper& entry) { return order < entry.order; });
        stepping.insert(place, {component._order, &component});
    }
}

void World::RunFixedSteps() {
    _fixedAccumulator += _time.deltaTime;
    // Time left over carries into the next frame: a delta of 0.05 with a fixed step of 0.02 runs
    // the hooks twice and leaves 0.01. The test for a positive step prevents an endless loop at
    // zero.
    while (_fixedAccumulator >= _time.fixedDeltaTime && _time.fixedDeltaTime > 0) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        RunHooks(FrameStage::FixedStep);
    }
}

void World::RunUpdates(bool late) {
    std::vector<Stepper>& stepping = _stepping[late ? 1 : 0];
    const auto hasStep = [late](const Component& component) {
        return late ? component._hasLateUpdate : component._hasUpdate;
    };
    bool foundIdle = false;
    const size_t count = stepping.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = stepping[i].component;
        if (!component) continue;
        if (!hasStep(*component)) {
            // Only noted here; erasing inside the loop would shift the entries still to be
            // visited.
            foundIdle = true;
            continue;
        }
        if (!component->_enabled || !component->gameObject().ActiveInHierarchy()) continue;
        if (late) {
            component->LateUpdate();
        } else {
            component->Update();
        }
    }
    if (foundIdle) {
        // Null entries are kept, because hasStep needs a component to look at. Compact removes
        // them.
        std::erase_if(stepping, [&](const Stepper& entry) { return entry.component && !hasStep(*entry.component); });
    }
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (routine.Done() || !owner.gameObject().ActiveInHierarchy()) return 0;
    // The first part runs at once, inside this call, up to the first co_await. A routine that
    // finishes there is not stored and gives 0, the same result as one that could not start.
    routine.Resume();
    if (routine.Done()) return 0;
    const RoutineId id = _nextRoutineId++;
    // The raw pointer serves to match the owner in StopRoutinesOf, while the handle tells whether
    // the owner still exists.
    _routines.push_back({id, &owner, Handle<Component>(&owner), std::move(routine)});
    return id;
}

void World::StopRoutine(RoutineId id) {
    for (RoutineEntry& entry : _routines) {
        // Only marked, since this may be called from a running routine while ResumeRoutines walks
        // the list. The entry is erased at the end of that walk.
        if (entry.id == id) entry.stopped = true;
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (RoutineEntry& entry : _routines) {
        if (entry.owner == &owner) entry.stopped = true;
    }
}

void World::ResumeRoutines() {
    // Taken once, so routines started during this pass are first looked at in the next frame.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (_routines[i].stopped) continue;
        // An inactive owner ends its routines for good; they do not go on when it is activated
        // again. The handle is tested first, so the raw pointer is followed only while the owner
        // exists.
        if (!_routines[i].ownerHandle || !_routines[i].owner->gameObject().ActiveInHierarchy()) {
            _routines[i].stopped = true;
            continue;
        }
        if (!_routines[i].routine.Ready(_time.frameCount, _time.time, _time.unscaledTime)) continue;
        // Move the coroutine out while it runs: it may start or stop routines, growing the list.
        Routine running = std::move(_routines[i].routine);
        running.Resume();
        if (running.Done()) {
            _routines[i].stopped = true;
        } else {
            // The entry is looked up again by index because the list's storage may have moved. If
            // the routine was stopped while it ran, its mark is still set and the erase below
            // removes it.
            _routines[i].routine = std::move(running);
        }
    }
    std::erase_if(_routines, [](const RoutineEntry& entry) { return entry.stopped; });
}

// ---------------------------------------------------------------- destruction and scenes

void World::DestroyNow(GameObject& object) {
    // Children go first, from a copy of the list, because each one removes itself from the
    // original through DetachFromParent.
    for (Transform* child : std::vector<Transform*>(object.transform().Children())) DestroyNow(child->gameObject());
    object._destroyPending = true;
    GameObject::StructureChanged();
    for (auto& component : object._components) {
        component->_destroyPending = true;
        StopRoutinesOf(*component);
        // A component that never had Awake gets no OnDestroy either. For the others OnDisable
        // comes before OnDestroy.
        if (component->_awoken) {
            if (object.ActiveInHierarchy() && component->_enabled) DisableComponent(*component);
            component->OnDestroy();
        }
    }
    // Detached only after the callbacks, so OnDestroy still sees the parent.
    object.transform().DetachFromParent();
    for (auto& component : object._components) {
        // A second loop, so that all of the object's components are still in the world's lists
        // while each OnDestroy runs. The pointers must be out of those lists before the object is
        // freed below.
        Forget(*component);
    }
    auto found = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == &object; });
    // Frees the object but leaves an empty slot, so callers looping over the objects by index keep
    // their place.
    if (found != _objects.end()) found->reset();
    _needsCompaction = true;
}

void World::RemoveDestroyed() {
    while (!_componentDestroyQueue.empty()) {
        std::vector<Component*> queue;
        // Swapped out, so that an OnDestroy which destroys more components fills a fresh queue and
        // leaves the one being walked alone. The outer loop then handles the new entries.
        queue.swap(_componentDestroyQueue);
        for (Component* component : queue) {
            GameObject& owner = component->gameObject();
            if (owner._destroyPending) continue;  // goes with its object
            StopRoutinesOf(*component);
            if (component->_awoken) {
                if (owner.ActiveInHierarchy() && component->_enabled) DisableComponent(*component);
                component->OnDestroy();
            }
            // Must come before the erase, which takes the component away from its owner while the
            // world's lists would still point to it.
            Forget(*component);
            std::erase_if(owner._components, [component](const auto& c) { return c.get() == component; });
        }
    }
    // OnDestroy may destroy further objects; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(_destroyQueue);
        for (GameObject* object : queue) {
            // An earlier entry may have been this object's parent and taken it along, so the
            // pointer is only compared, not followed, until a live object is found.
            const bool alive = std::any_of(_objects.begin(), _objects.end(),
                                           [object](const auto& o) { return o.get() == object; });
            if (alive) DestroyNow(*object);
        }
    }
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    _scenes.push_back({std::move(name), std::move(builder)});
}

bool World::LoadScene(std::string_view name) {
    for (size_t i = 0; i < _scenes.size(); ++i) {
        if (_scenes[i].name == name) return LoadScene(static_cast<int>(i));
    }
    return false;
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_scenes.size())) return false;
    // Only stores the request, so the last call before the load wins.
    _pendingSceneIndex = buildIndex;
    return true;
}

void World::LoadSceneImmediately(std::string_view name) {
    // Does not wait for the end of Step: on success the old scene's objects are gone and the new
    // ones awake when this returns.
    if (LoadScene(name)) ProcessSceneLoad();
}

void World::ProcessSceneLoad() {
    if (_pendingSceneIndex < 0) return;
    // Reset before anything runs, so a LoadScene called by the new scene's builder or an Awake
    // stays pending for the next load.
    const int index = std::exchange(_pendingSceneIndex, -1);
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* object = _objects[i].get();
        if (object && object->_sceneId != kPersistentSceneId && !object->transform().Parent()) DestroyNow(*object);
    }
    // Carries out destructions that are still queued, so that the old scene's leftovers are gone
    // before the new one is built.
    RemoveDestroyed();
    Compact();
    _activeSceneName = _scenes[static_cast<size_t>(index)].name;
    _activeSceneIndex = index;
    // Raised before the builder runs, because CreateObject stamps new objects with the current id.
    ++_activeSceneId;
    // Holds back Awake until the whole scene is built, so an Awake can find objects created after
    // its own.
    ++_buildDepth;
    _scenes[static_cast<size_t>(index)].builder(*this);
    --_buildDepth;
    RunPendingCreation();
}

void World::Forget(const Component& component) {
    const auto isIt = [&component](const Component* c) { return c == &component; };
    // Nulled, not erased, so the positions of other entries hold until Compact runs.
    std::replace_if(_components.begin(), _components.end(), isIt, nullptr);
    for (std::vector<Stepper>& stepping : _stepping) {
        for (Stepper& entry : stepping) {
            if (isIt(entry.component)) entry.component = nullptr;
        }
    }
    for (TypedComponents& typed : _typed) {
        // The typed lists are erased from directly, so they hold no null entries.
        if (typed.matches(component)) std::erase(typed.items, &component);
    }
}

void World::Compact() {
    if (!_needsCompaction) return;
    std::erase(_objects, nullptr);
    std::erase(_components, nullptr);
    for (std::vector<Stepper>& stepping : _stepping) {
        std::erase_if(stepping, [](const Stepper& entry) { return !entry.component; });
    }
    _needsCompaction = false;
}

// ---------------------------------------------------------------- frame loop

void World::AddHook(FrameStage stage, std::function<void()> hook) {
    _hooks[static_cast<int>(stage)].push_back(std::move(hook));
}

void World::RunHooks(FrameStage stage) {
    // Hooks of one stage run in the order they were added.
    for (const auto& hook : _hooks[static_cast<int>(stage)]) hook();
}

void World::Step(float realDeltaSeconds) {
    ++_time.frameCount;
    _time.unscaledDeltaTime = realDeltaSeconds;
    _time.unscaledTime += realDeltaSeconds;
    // The cap applies before the scale: a real delta of 0.5 with a maximum of 0.1 and a scale of 2
    // gives 0.2, while unscaledTime still gains the full 0.5.
    _time.deltaTime = std::min(realDeltaSeconds, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += _time.deltaTime;

    RunHooks(FrameStage::Input);
    // Runs before the start steps, so components added since the last frame can get Awake and
    // Start in this one.
    RunPendingCreation();
    RunStartSteps();
    RunFixedSteps();
    RunUpdates(false);
    ResumeRoutines();
    RunHooks(FrameStage::Tweens);
    RunUpdates(true);
    RemoveDestroyed();
    // Comes before rendering, so this frame already shows the new scene. Its components have had
    // Awake by then, but their Start waits for the next Step.
    ProcessSceneLoad();
    Compact();
    RunHooks(FrameStage::Render);
}
