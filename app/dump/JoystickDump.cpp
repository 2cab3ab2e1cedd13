/*
 * Dumps the on-screen joystick as one section: its touch state, direction and magnitude, and the
 * anchored positions of its knob and base. The section is null without a CustomJoystick instance.
 */
#include "app/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CustomJoystick.h"

namespace {

nlohmann::ordered_json Array(const Vector3& v) { return {v.x, v.y, v.z}; }
// Two numbers stay an array, for example [0.5, -1.0], because the JSON library builds an object
// only from pairs that start with a string.
nlohmann::ordered_json Array(const Vector2& v) { return {v.x, v.y}; }

const DumpSection joystick("joystick", 21, [](const World&) -> nlohmann::ordered_json {
    const CustomJoystick* stick = CustomJoystick::Instance();
    if (!stick) return nullptr;
    const RectTransform* base = stick->gameObject().GetComponent<RectTransform>();
    return {{"touched", stick->IsTouched()},
            {"direction", Array(stick->Direction())},
            {"directionXZ", Array(stick->DirectionXZ())},
            {"magnitude", stick->DirectionMagnitude()},
            {"knob", stick->middle ? Array(stick->middle->anchoredPosition) : nullptr},
            {"base", base ? Array(base->anchoredPosition) : nullptr}};
});

}  // namespace
