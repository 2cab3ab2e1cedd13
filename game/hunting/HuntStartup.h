#pragma once
// Sets the hunt up from the saved progress one frame after the game scene starts: the zone group and the
// detector of the saved detector level, the capacity of the saved backpack level, and the first fill of the
// shown group.
#include "engine/core/Component.h"

class HuntStartup : public Component {
protected:
    void Start() override;

private:
    Routine LoadData();
};
