/*
 * Stores placement relative to the parent and computes world values on demand by walking up the
 * parent chain. Changes to local values or to the parent take a new number from one shared
 * counter, and the highest number along the chain tells LocalToWorldMatrix whether its cached
 * matrix still holds. Parent and child links are plain pointers held on both sides, so SetParent
 * and DetachFromParent update both together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->gameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed descent goes on to the next sibling: with two children named "a", the path
        // "a/b" is found even if only the second one has a "b".
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    std::erase(siblings, this);
    // The index counts the siblings left after the removal: moving A to 1 in [A, B, C] gives [B,
    // A, C].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    GameObject::StructureChanged();
}

// The oversized index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform& Transform::Root() {
    Transform* root = this;
    while (root->_parent) root = root->_parent;
    return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (_parent) std::erase(_parent->_children, this);
    _parent = nullptr;
    Touch();
    GameObject::StructureChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values depend on the parent chain, so they are read before the link changes.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3{1.f};
        // Local scale is the old world scale divided by the new parent's, per axis: 6 under a
        // parent of 2 becomes 3. An axis where the parent has zero scale gets 0 instead of a
        // division by zero.
        _localScale = {parentScale.x != 0 ? scale.x / parentScale.x : 0.f,
                       parentScale.y != 0 ? scale.y / parentScale.y : 0.f,
                       parentScale.z != 0 ? scale.z / parentScale.z : 0.f};
    }
    Touch();
    _gameObject->OnParentChanged();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    const uint64_t stamp = WorldChangeStamp();
    // With an own stamp of 5 and a parent stamp of 9 the chain's stamp is 9; a later local change
    // takes a number above both, so the matrix is rebuilt. Stamps start at 1, so the initial 0
    // never matches.
    if (stamp != _worldMatrixStamp) {
        const Matrix4 local = LocalMatrix();
        _worldMatrix = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldMatrixStamp = stamp;
    }
    return _worldMatrix;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const {
    // Only the parent's matrix is applied, since a transform's own rotation and scale do not move
    // its origin.
    return _parent ? Vector3(_parent->LocalToWorldMatrix() * Vector4(_localPosition, 1.f)) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent ? Vector3(_parent->WorldToLocalMatrix() * Vector4(position, 1.f)) : position;
    Touch();
}

Quaternion Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
    Touch();
}

uint64_t Transform::WorldChangeStamp() const {
    uint64_t stamp = _changeStamp;
    for (const Transform* t = _parent; t; t = t->_parent) stamp = std::max(stamp, t->_changeStamp);
    return stamp;
}

Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    // Uses rotation alone, so unlike InverseTransformPoint it ignores position and scale and keeps
    // the vector's length.
    return glm::inverse(Rotation()) * world;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    const Vector3 direction = worldTarget - Position();
    // The limit is on the squared length: a target closer than about 1e-6 gives no usable
    // direction, and the rotation stays as it is.
    if (Math::SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, up));
}
