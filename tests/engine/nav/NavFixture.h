#pragma once
// A world with navigation installed and helpers to lay out ground, obstacles and agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

/// Ground-plane distance between two points.
inline float PlanarDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Ground-plane distance from a point to a box footprint turned by yaw degrees about y; 0 inside.
inline float DistanceToBox(const Vector3& point, const Vector3& center, const Vector2& size, float yaw = 0) {
    const Vector3 local = glm::inverse(Math::Euler(0, yaw, 0)) * (point - center);
    const float dx = std::max(std::abs(local.x) - size.x * 0.5f, 0.f);
    const float dz = std::max(std::abs(local.z) - size.y * 0.5f, 0.f);
    return std::hypot(dx, dz);
}

class NavFixture : public ::testing::Test {
protected:
    TestWorld test;
    NavigationWorld& navigation = NavigationWorld::Install(test.world());

    NavMeshSurface* Ground(const Vector2& size, const Vector3& position = Vector3{0.f}, const char* name = "Ground") {
        GameObject* ground = test.Create(name);
        ground->transform().SetPosition(position);
        auto* surface = ground->AddComponent<NavMeshSurface>();
        surface->size = size;
        return surface;
    }
    BoxCollider* Box(const Vector3& position, const Vector2& size, float yaw = 0) {
        GameObject* object = test.Create("Box");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles({0, yaw, 0});
        auto* box = object->AddComponent<BoxCollider>();
        box->size = {size.x, 1.f, size.y};
        return box;
    }
    NavMeshAgent* Agent(const Vector3& position, const std::string& name = "Agent") {
        GameObject* object = test.Create(name);
        object->transform().SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }
    static Vector3 At(const NavMeshAgent* agent) { return agent->transform().Position(); }

    /// Steps frames until the agent has arrived (a path, none pending, at rest) or the time runs out.
    bool WalkUntilArrived(const NavMeshAgent* agent, float seconds = 20.f) {
        for (float t = 0; t < seconds; t += TestWorld::kFrameTime) {
            test.Frame();
            if (Arrived(agent)) return true;
        }
        return false;
    }
    static bool Arrived(const NavMeshAgent* agent) {
        return agent->HasPath() && !agent->PathPending() &&
               agent->RemainingDistance() <= std::max(agent->stoppingDistance, 0.05f) &&
               Math::Magnitude(agent->Velocity()) < 1e-3f;
    }
};
