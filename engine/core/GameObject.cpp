/*
 * Keeps each object's cached activity in step with its own flag and its ancestors'. SetActive and
 * re-parenting both end in RefreshActivity, which walks down the tree and has the world enable or
 * disable components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::RegisterComponent(Component& component) {
    StructureChanged();
    _world->OnComponentAdded(component);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform.Parent();
    RefreshActivity(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    StructureChanged();
    const Transform* parent = _transform.Parent();
    RefreshActivity(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActivity(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // Children depend only on this result and their own flags, so an unchanged result ends the
    // walk for the whole subtree.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        // Indexing stays valid if a component is added during these calls and the vector
        // reallocates; an iterator would not.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& component = *_components[i];
            if (!component._awoken) {
                _world->Awaken(component);
            } else if (component._enabled) {
                _world->EnableComponent(component);
            }
        }
    } else {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& component = *_components[i];
            _world->StopRoutinesOf(component);
            if (component._awoken && component._enabled) _world->DisableComponent(component);
        }
    }
    for (Transform* child : _transform.Children()) child->gameObject().RefreshActivity(now);
}
