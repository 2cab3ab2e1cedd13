#pragma once
// Marks a building that blocks walking. When it starts, the navigation mesh is baked again from the scene, so the
// beach's walkers go round it, unless a bake has run since the building was placed: buildings placed in the same
// frame share one bake.

#include "engine/core/Component.h"

class BuildingObstacle : public Component {
protected:
    void Awake() override;
    void Start() override;

private:
    /// Bakes run before this building was placed.
    int _bakesBefore = 0;
};
