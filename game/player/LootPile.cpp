/*
 * Compares the backpack's count with `_shown` each frame and tweens only the pieces that differ.
 * Pieces below index `_shown` are shown, the rest hidden.
 */
#include "game/player/LootPile.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/trade/Backpack.h"

void LootPile::Start() {
    _scales.clear();
    for (Transform* piece : pieces) {
        // Recorded before the piece is zeroed, since Show needs the authored size to grow it back.
        _scales.push_back(piece->LocalScale());
        piece->SetLocalScale(Vector3{0.f});
    }
    _shown = 0;
}

void LootPile::Update() {
    const Backpack* backpack = Backpack::Instance();
    Show(backpack ? backpack->Count() : 0);
}

void LootPile::Show(int count) {
    const int wanted = std::clamp(count, 0, static_cast<int>(pieces.size()));
    while (_shown < wanted) {
        Transform& piece = *pieces[static_cast<size_t>(_shown)];
        // A quick change may catch the piece still shrinking; that tween must not compete with the
        // new one.
        Tween::Kill(piece);
        Tween::Scale(piece, _scales[static_cast<size_t>(_shown)], kPopSeconds).SetEase(Ease::OutBack);
        ++_shown;
    }
    while (_shown > wanted) {
        --_shown;
        Transform& piece = *pieces[static_cast<size_t>(_shown)];
        Tween::Kill(piece);
        Tween::Scale(piece, Vector3{0.f}, kPopSeconds).SetEase(Ease::InBack);
    }
}
