/*
 * Loads scene 0 if no GlobalManager instance exists on awakening.
 */
#include "game/core/GameManager.h"

#include "engine/core/World.h"
#include "game/core/GlobalManager.h"

void GameManager::Awake() {
    if (GlobalManager::Instance() == nullptr) World::Current().LoadScene(0);
}
