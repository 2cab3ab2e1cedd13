#pragma once
// Walkable ground for navigation: a flat rectangle centred on the object at its height, turned about y and
// scaled (x, z) with it. Every active surface of a scene bakes into one navigation mesh, with holes where solid
// colliders stand (see NavigationWorld). Surfaces that meet or overlap join up.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class NavigationWorld;

class NavMeshSurface : public Component {
public:
    /// Extent along the object's x and z.
    Vector2 size{10.f, 10.f};
    /// Agents' centres keep this far from obstacles and from the edges of the surface. With several surfaces
    /// the largest radius is used.
    float agentRadius = 0.5f;
    /// Side of the square cells the scene is sampled in: smaller follows obstacles more closely and bakes more
    /// slowly (the time grows with the area over the cell size squared). With several surfaces the smallest is used.
    float cellSize = 0.25f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    NavigationWorld* _navigation = nullptr;
};
