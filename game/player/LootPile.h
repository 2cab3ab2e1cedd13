#pragma once
// The loot on the character's back: one piece for every treasure in the backpack, stacked in order, so the pile
// grows as the backpack fills (beyond its last piece it stays whole). A piece pops in when a treasure is added
// and shrinks away when one leaves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Transform;

class LootPile : public Component {
public:
    static constexpr float kPopSeconds = 0.25f;

    /// The pieces, bottom first, at their authored sizes until the start hides them.
    std::vector<Transform*> pieces;

    /// Pieces shown (or growing in).
    int ShownCount() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(int count);

    std::vector<Vector3> _scales;
    int _shown = 0;
};
