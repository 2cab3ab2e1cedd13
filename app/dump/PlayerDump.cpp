/*
 * Dumps the player's position, motion and facing as one section, read from the PlayerMovement
 * found in the world, or null when there is none.
 */
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"

namespace {

nlohmann::ordered_json Array(const Vector3& v) { return {v.x, v.y, v.z}; }

const DumpSection player("player", 20, [](const World& world) -> nlohmann::ordered_json {
    const PlayerMovement* movement = world.FindObjectOfType<PlayerMovement>();
    if (!movement) return nullptr;
    const Rigidbody* rb = movement->gameObject().GetComponent<Rigidbody>();
    // Facing comes from the separate body when one is set, otherwise from the movement object
    // itself, so bodyForward always has a value.
    const Transform& model = movement->body ? movement->body->transform() : movement->transform();
    // Without a Rigidbody the velocity is written as [0.0, 0.0, 0.0], the same as for a player at
    // rest.
    return {{"position", Array(movement->transform().Position())},
            {"velocity", Array(rb ? rb->Velocity() : Vector3{0.f})},
            {"speed", movement->Speed()},
            {"isMove", movement->IsMove()},
            {"allowMove", movement->IsAllowMove()},
            {"bodyForward", Array(model.Forward())},
            {"speedSetting", movement->speed}};
});

}  // namespace
