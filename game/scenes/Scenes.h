#pragma once
class World;

/// Registers the boot scene (build index 0) and the game scene "Game".
void RegisterScenes(World& world);
