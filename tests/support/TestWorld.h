#pragma once
// A small world for unit tests: steps frames with a fixed frame time and seeds the generator.
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/World.h"

class TestWorld {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    explicit TestWorld(uint64_t seed = 1) { Random::InitState(seed); }

    World& world() { return *_world; }
    GameObject* Create(std::string name = "Object", Transform* parent = nullptr) {
        return _world->CreateObject(std::move(name), parent);
    }

    void Frame(float dt = kFrameTime) { _world->Step(dt); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    /// Steps whole frames until at least `seconds` of frame time have passed.
    void Seconds(float seconds) {
        const float end = _world->time().unscaledTime + seconds - 1e-6f;
        while (_world->time().unscaledTime < end) Frame();
    }

private:
    std::unique_ptr<World> _world = std::make_unique<World>();
};
