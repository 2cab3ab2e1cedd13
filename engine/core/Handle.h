#pragma once
// Weak references to objects and components: a handle tests empty once its target is gone.
#include <compare>
#include <memory>
#include <type_traits>

/// Base of everything a handle can point at. The token dies with the object.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    std::shared_ptr<const void> _life = std::make_shared<char>(0);
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target) {
        if (target) _life = static_cast<const Lifetime*>(target)->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    /// The target, or nullptr once it has been destroyed.
    T* Get() const { return _life.expired() ? nullptr : _target; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};
