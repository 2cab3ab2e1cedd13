/*
 * Start decides once whether the hint appears; Update then pulses it until the player moves, saves
 * that fact and hides it.
 */
#include "game/player/MoveHint.h"

#include <cmath>
#include <numbers>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GlobalManager.h"
#include "game/player/PlayerMovement.h"

void MoveHint::Start() {
    const GlobalManager* global = GlobalManager::Instance();
    // Without a GlobalManager the tutorial counts as unfinished, so the save key decides.
    const bool tutorialOver = global && global->TutorialIsActive() != 1;
    _shown = hint && !tutorialOver && PlayerPrefs::GetInt(kSaveKey, 0) != 1;
    if (!hint) return;
    _scale = hint->transform().LocalScale();
    hint->SetActive(_shown);
}

void MoveHint::Update() {
    if (!_shown) return;
    const PlayerMovement* steered = player.Get();
    if (steered && steered->IsMove() && steered->Speed() > kMovedSpeed) {
        PlayerPrefs::SetInt(kSaveKey, 1);
        Hide();
        return;
    }
    _time += Clock::UnscaledDeltaTime();
    // The scale swings between 0.94 and 1.06 of the authored one, on unscaled time, so slowed game
    // time does not slow it.
    const float swing = std::sin(_time * kPulsesPerSecond * 2.f * std::numbers::pi_v<float>);
    if (hint) hint->transform().SetLocalScale(_scale * (1.f + kPulseAmount * swing));
}

void MoveHint::Hide() {
    _shown = false;
    if (!hint) return;
    hint->transform().SetLocalScale(_scale);
    hint->SetActive(false);
}
