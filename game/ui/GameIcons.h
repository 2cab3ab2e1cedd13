#pragma once
// The game's own icons, registered with the glyph atlas so that images can name them as sprites:
// "Coin", "Cash", "Gem", "Backpack", "Shovel", "Hand".

/// Registers the icons; call before any image names them (the scenes' registration does).
void RegisterGameIcons();
