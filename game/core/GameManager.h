#pragma once
#include "engine/core/Component.h"

/// Sends a cold start of the game scene back to the boot scene.
class GameManager : public Component {
protected:
    void Awake() override;
};
