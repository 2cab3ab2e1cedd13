/*
 * Provides one section for the camera and one for rendering figures. The first reads the main
 * camera and the world, the second a FrontEndStats subsystem that the windowed game adds and
 * updates while it runs. Each is null when its source does not exist.
 */
#include "app/FrontEndStats.h"
#include "app/StateDump.h"
#include "engine/render/Camera.h"

namespace {

nlohmann::ordered_json Array(const Vector3& v) { return {v.x, v.y, v.z}; }

// Where the main camera looks and where it projects the player: what a screenshot check needs.
const DumpSection view("view", 90, [](const World& world) -> nlohmann::ordered_json {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    // playerScreen is entered as null first, so the key is present, and in the same place, even
    // when no object named "Player" is found.
    nlohmann::ordered_json section{{"cameraPosition", Array(camera->transform().Position())},
                                   {"cameraForward", Array(camera->transform().Forward())},
                                   {"fieldOfView", camera->fieldOfView},
                                   {"playerScreen", nullptr}};
    if (const GameObject* player = world.Find("Player")) {
        const Vector3 screen = camera->WorldToScreenPoint(player->transform().Position());
        section["playerScreen"] = Array(screen);
    }
    return section;
});

// Windowed runs only: draw calls, frame times and the start-up time.
const DumpSection render("render", 91, [](const World& world) -> nlohmann::ordered_json {
    const FrontEndStats* stats = world.GetSubsystem<FrontEndStats>();
    if (!stats) return nullptr;
    // The mean leaves out the first presented frame, which has no earlier one to measure from:
    // after 4 frames presented one per step, it is the sum of 3 frame times divided by 3.
    return {{"drawCalls", stats->drawCalls},
            {"triangles", stats->triangles},
            {"frameTime", stats->frameTime},
            {"meanFrameTime", stats->meanFrameSeconds},
            {"framesPresented", stats->framesPresented},
            {"firstFrameSeconds", stats->firstFrameSeconds},
            {"firstGameFrameSeconds", stats->firstGameFrameSeconds > 0 ? nlohmann::ordered_json(stats->firstGameFrameSeconds) : nullptr}};
});

}  // namespace
