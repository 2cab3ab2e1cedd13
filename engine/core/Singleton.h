#pragma once
// The "one instance" rule: a second object of the same kind destroys its own object and leaves
// Instance unchanged. Call Claim in Awake and Release in OnDestroy.
#include "engine/core/World.h"

template <class T>
struct Singleton {
    /// Makes `self` the instance, or destroys self's object when another one holds the place.
    static bool Claim(T*& instance, T& self) {
        if (instance && instance != &self) {
            World::Current().Destroy(&self.gameObject());
            return false;
        }
        instance = &self;
        return true;
    }
    static void Release(T*& instance, const T& self) {
        if (instance == &self) instance = nullptr;
    }
};
