// A first-time player in the real Game scene: someone who has never played, reacts 0.3 s after what the screen
// shows and follows only the cues on it (the tutorial arrow, the detector's direction band and rings, the readout).
// They push the joystick all the way towards the cue, and on "Dig!" let go and tap DIG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "game/player/PlayerMovement.h"
#include "support/CaseName.h"
#include "support/RuntimeFixture.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kReactionSeconds = 0.3;
constexpr double kFirstFindGoalSeconds = 15.0;
constexpr int kMostOvershoots = 1;

// Where the finger goes down on the 1080 x 1920 screen, and how far it drags: beyond the joystick's rim.
constexpr float kTouchX = 540.f, kTouchY = 640.f, kDragPixels = 400.f;

struct Vec2 {
    float x = 0, z = 0;
};

Vec2 Ground(const Json& position) { return {position[0].get<float>(), position[2].get<float>()}; }

/// What the screen shows as seen `kReactionSeconds` ago, read the way a player reads it.
struct Seen {
    double time = 0;
    Json state;

    bool Dig() const { return state["readout"]["text"] == "Dig!"; }
    bool CanSteer() const { return state["player"].is_object() && state["player"]["allowMove"] == true; }
    /// Where the cues point: the tutorial arrow, else the target the direction band and rings show.
    std::optional<Vec2> Cue() const {
        const Json& tutorial = state["tutorial"];
        if (tutorial.is_object() && tutorial["pointerShown"] == true) return Ground(tutorial["pointerPosition"]);
        const Json& detector = state["detector"];
        if (detector.is_object() && detector["hasTarget"] == true) return Ground(detector["target"]);
        return std::nullopt;
    }
};

struct Outcome {
    std::optional<double> firstFindSeconds;
    /// Times "Dig!" came up without the dig that found the treasure: the coil slid past or the dig missed.
    int overshoots = 0;
};

class FirstTimePlayer {
public:
    explicit FirstTimePlayer(Runtime& runtime) : _runtime(runtime) {}

    Outcome Play(double seconds) {
        Outcome outcome;
        int digEpisodes = 0;
        bool sawDig = false;
        while (Now() < seconds) {
            if (!_runtime.Frame(0)) break;
            _memory.push_back({Now(), DumpSections(_runtime.world(), {"player", "detector", "readout", "tutorial",
                                                                        "overlay", "scene"})});
            const Json& overlay = _memory.back().state["overlay"];
            if (overlay.is_object() && overlay["active"] == true) {
                outcome.firstFindSeconds = Now();
                outcome.overshoots = digEpisodes - 1;
                return outcome;
            }
            const Seen* seen = Perceived();
            if (!seen || seen->state["scene"] != "Game") continue;
            if (seen->Dig() && !sawDig) ++digEpisodes;
            sawDig = seen->Dig();
            React(*seen);
        }
        outcome.overshoots = digEpisodes;
        return outcome;
    }

private:
    double Now() const { return _runtime.world().time().time; }

    const Seen* Perceived() {
        while (_memory.size() > 1 && _memory[1].time <= Now() - kReactionSeconds) _memory.pop_front();
        return _memory.front().time <= Now() - kReactionSeconds ? &_memory.front() : nullptr;
    }

    void React(const Seen& seen) {
        if (!seen.CanSteer()) return Release();
        if (seen.Dig()) {
            Release();
            // One tap for each time "Dig!" comes up: the dig itself stops the player.
            if (!_tapped) _runtime.Click("DigButton");
            _tapped = true;
            return;
        }
        _tapped = false;
        const std::optional<Vec2> cue = seen.Cue();
        if (!cue) return Release();
        const Vec2 at = Ground(seen.state["player"]["position"]);
        Steer({cue->x - at.x, cue->z - at.z});
    }

    // The screen's up is the steering rotation of the joystick's up: drag the way the cue lies on screen.
    void Steer(Vec2 world) {
        const Vector3 input = glm::inverse(PlayerMovement::SteeringRotation()) * Vector3{world.x, 0.f, world.z};
        const float length = std::sqrt(input.x * input.x + input.z * input.z);
        if (length < 1e-4f) return Release();
        // The finger lands first, then drags.
        if (!_touching) {
            _runtime.TouchDown(kTouchX, kTouchY);
            _touching = true;
            return;
        }
        _runtime.TouchMove(kTouchX - input.z / length * kDragPixels, kTouchY + input.x / length * kDragPixels);
    }

    void Release() {
        if (_touching) _runtime.TouchUp();
        _touching = false;
    }

    Runtime& _runtime;
    std::deque<Seen> _memory;
    bool _touching = false;
    bool _tapped = false;
};

struct Approach {
    std::string name;
    /// Where the player is put before the first look, or the spawn.
    std::optional<Vec2> start;
};

class FirstTimePlayerTest : public RuntimeTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(FirstTimePlayerTest, DigsTheTutorialTreasureSoonWithAtMostOneOvershoot) {
    options.frames = static_cast<int>(kFirstFindGoalSeconds * 2 * 60);
    Start();
    Frames(3);
    if (const auto& start = GetParam().start) runtime->Teleport(start->x, start->z);
    const Outcome outcome = FirstTimePlayer(*runtime).Play(kFirstFindGoalSeconds * 2);
    ASSERT_TRUE(outcome.firstFindSeconds) << "no find; overshoots: " << outcome.overshoots;
    std::printf("first find after %.2f s, %d overshoot(s)\n", *outcome.firstFindSeconds, outcome.overshoots);
    EXPECT_LE(*outcome.firstFindSeconds, kFirstFindGoalSeconds);
    EXPECT_LE(outcome.overshoots, kMostOvershoots);
}

INSTANTIATE_TEST_SUITE_P(Approaches, FirstTimePlayerTest,
                         ::testing::Values(Approach{"FromTheSpawn", std::nullopt},
                                           Approach{"FromTheShopSide", Vec2{-4.f, 6.f}},
                                           Approach{"FromTheSea", Vec2{8.f, 2.f}},
                                           Approach{"FromBehind", Vec2{2.5f, -3.f}}),
                         NamedCase());

}  // namespace
