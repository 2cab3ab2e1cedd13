#pragma once
class World;

/// Registers the game's icons, its template builders, the boot scene (build index 0) and the game scene "Game".
void RegisterScenes(World& world);
