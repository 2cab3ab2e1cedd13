#pragma once
// The world: every object, the scene registry and the frame loop.
//
// One frame, in order:
//   input hooks -> creation step of new objects (Awake, OnEnable) -> Start of components not yet started
//   -> zero or more fixed steps (fixed-step hooks: physics, then trigger callbacks)
//   -> Update -> timed routines resume -> tween hooks -> LateUpdate
//   -> destroyed objects removed (and a requested scene load) -> render hooks.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Clock.h"

struct Template;

/// Builds the objects of a scene into the world.
using SceneBuilder = std::function<void(World&)>;

enum class FrameStage { Input, FixedStep, Tweens, Render };

/// Engine services that live as long as the world (physics, tweens, input, renderer).
class Subsystem {
public:
    virtual ~Subsystem() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the game runs in; there is one at a time.
    static World& Current();
    static bool HasCurrent();

    // Objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Builds a copy of the template named "<name>(Clone)" and runs its creation step.
    GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    /// Destroyed at the end of the frame, with its children.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Keeps a root object alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// The first active object with this name.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

    // Scenes
    /// Registers a scene; build indices follow registration order from 0.
    void RegisterScene(std::string name, SceneBuilder builder);
    /// Loads the scene in place of all loaded scenes at the end of this frame. False if unknown.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    int ActiveSceneIndex() const { return _activeSceneIndex; }
    /// Loads now, outside the frame loop (start-up and tests).
    void LoadSceneImmediately(std::string_view name);

    // Frame loop
    void Step(float realDeltaSeconds);
    void AddHook(FrameStage stage, std::function<void()> hook);
    TimeState& time() { return _time; }

    // Subsystems
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args);
    template <class T>
    T* GetSubsystem() const;

    // Routines (used by Component)
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    size_t RoutineCount() const { return _routines.size(); }

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Handle<Component> ownerHandle;
        Routine routine;
        bool stopped = false;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void OnComponentAdded(Component& component);
    void RunPendingCreation();
    void Awaken(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunStartSteps();
    void AddToSteps(Component& component);
    void RunFixedSteps();
    void RunUpdates(bool late);
    void ResumeRoutines();
    void RemoveDestroyed();
    void DestroyNow(GameObject& object);
    void ProcessSceneLoad();
    void RunHooks(FrameStage stage);
    void Compact();

    /// The live components that are a T, in creation order, destroyed-pending ones included. Collected once, at
    /// the first look for a T; from then on kept as components come and go.
    template <class T>
    const std::vector<Component*>& ComponentsOf() const;
    struct TypedComponents {
        std::type_index type;
        bool (*matches)(const Component&);
        std::vector<Component*> items;
    };
    void Forget(const Component& component);

    TimeState _time;
    float _fixedAccumulator = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;      // every live component, in creation order
    // The started components that may have an Update (0) or a LateUpdate (1) step, in creation order; one found
    // to have none leaves its list. A destroyed one is nullptr until the lists are compacted.
    struct Stepper {
        uint64_t order;  // the component's place in creation order
        Component* component;
    };
    std::vector<Stepper> _stepping[2];
    uint64_t _nextOrder = 0;
    mutable std::deque<TypedComponents> _typed;  // a deque: adding a type keeps the others' lists in place
    std::vector<Handle<Component>> _pendingCreation;
    std::vector<Handle<Component>> _pendingStart;
    bool _startsPending = false;  // a waiting component may have become ready to start since the last pass
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutineId = 1;
    std::vector<SceneEntry> _scenes;
    std::string _activeSceneName;
    int _activeSceneIndex = -1;
    int _activeSceneId = 1;
    int _pendingSceneIndex = -1;
    int _buildDepth = 0;
    bool _needsCompaction = false;
    std::vector<std::function<void()>> _hooks[4];
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> _subsystems;
};

inline GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return World::Current().Instantiate(source, position, rotation, parent);
}
inline GameObject* Instantiate(const Template& source, Transform* parent = nullptr) {
    return World::Current().Instantiate(source, parent);
}
inline void Destroy(GameObject* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }

template <class T>
const std::vector<Component*>& World::ComponentsOf() const {
    const std::type_index type(typeid(T));
    for (const TypedComponents& entry : _typed) {
        if (entry.type == type) return entry.items;
    }
    TypedComponents& entry = _typed.emplace_back(TypedComponents{
        type, [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; }, {}});
    for (Component* component : _components) {
        if (component && entry.matches(*component)) entry.items.push_back(component);
    }
    return entry.items;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* component : ComponentsOf<T>()) {
        if (component->_destroyPending) continue;
        if (!includeInactive && !component->gameObject().ActiveInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(component)) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* component : ComponentsOf<T>()) {
        if (component->_destroyPending) continue;
        if (!includeInactive && !component->gameObject().ActiveInHierarchy()) continue;
        if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
}

template <class T, class... Args>
T& World::AddSubsystem(Args&&... args) {
    auto subsystem = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *subsystem;
    _subsystems.emplace_back(std::type_index(typeid(T)), std::move(subsystem));
    return ref;
}

template <class T>
T* World::GetSubsystem() const {
    for (const auto& [type, subsystem] : _subsystems) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(subsystem.get());
    }
    return nullptr;
}
