#pragma once
// Scenery that never moves costs one draw per material: its renderers are merged into one mesh each.
class GameObject;

namespace StaticBatching {

/// Merges the enabled mesh renderers of `root` and its active descendants that share a material and shadow
/// settings into one mesh per group, drawn by a new child of `root` named "Combined Mesh"; the merged
/// renderers are disabled (their objects stay). Groups of one are left alone. Returns the meshes made.
int Combine(GameObject& root);

}  // namespace StaticBatching
