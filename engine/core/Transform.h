#pragma once
// Position, rotation and scale relative to a parent. World values are derived through the parent chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }

    Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    /// Direct child with this name, or nullptr; "a/b" walks down several levels.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) {
        _localPosition = position;
        Touch();
    }
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation) {
        _localRotation = glm::normalize(rotation);
        Touch();
    }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) {
        _localScale = scale;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    /// World scale as a vector; exact without skew.
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Math::Forward; }
    Vector3 Right() const { return Rotation() * Math::Right; }
    Vector3 Up() const { return Rotation() * Math::Up; }

    Matrix4 LocalMatrix() const { return Math::TRS(_localPosition, _localRotation, _localScale); }
    /// Kept from the last call while the world change stamp stays the same.
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    /// Turns so that +z points at the target and +y towards up.
    void LookAt(const Vector3& worldTarget, const Vector3& up = Math::Up);
    void LookAt(const Transform& target, const Vector3& up = Math::Up) { LookAt(target.Position(), up); }
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    /// Rotates by Euler degrees about the local axes.
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(_localRotation * Math::Euler(eulerDegrees)); }

    /// Rises whenever the world placement may have changed: a local value or the parent of this transform or
    /// of an ancestor was set. Equal stamps mean an unchanged placement, so a reader can skip recomputing it.
    uint64_t WorldChangeStamp() const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void Touch() { _changeStamp = ++_lastStamp; }

    static inline uint64_t _lastStamp = 0;

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0.f};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1.f};
    uint64_t _changeStamp = ++_lastStamp;
    mutable Matrix4 _worldMatrix{1.f};
    mutable uint64_t _worldMatrixStamp = 0;  // the world change stamp _worldMatrix was made at; 0: none yet
};
