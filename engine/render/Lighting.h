#pragma once
// The scene's light: one directional light (the sun), a sky/ground ambient, shadows and distance fog.
#include "engine/math/Math.h"

struct Lighting {
    /// The way the sunlight travels (from the sun towards the ground).
    Vector3 direction = Math::Normalized(Vector3{-0.45f, -1.f, 0.55f});
    Color color{1.f, 0.96f, 0.86f};
    float intensity = 0.62f;
    /// Ambient light on faces looking up and down.
    Color ambientSky{0.5f, 0.56f, 0.64f};
    Color ambientGround{0.42f, 0.39f, 0.36f};
    /// How much of the sunlight a shadow takes away (0 none, 1 all).
    float shadowStrength = 0.65f;
    /// Shadows are drawn out to this distance from the main camera...
    float shadowDistance = 35.f;
    /// ...on surfaces between these heights: the shadow map covers only that part of the view.
    float shadowFloor = -0.5f;
    float shadowCeiling = 6.f;
    Color fogColor{0.75f, 0.87f, 0.95f};
    /// Fog starts and becomes full at these distances from the camera; fogEnd <= fogStart disables it.
    float fogStart = 60.f;
    float fogEnd = 160.f;

    /// The settings of the running scene; assign Lighting{} to reset.
    static Lighting& Current() {
        static Lighting current;
        return current;
    }
};
