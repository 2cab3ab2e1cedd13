#pragma once
// The autoplay bot: plays the game as a player would. It reads the state the dump shows and acts only through
// the player's input (the gamepad's stick to steer, button presses by name as the script's `click`).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

class World;
class ScriptHost;

// Counters named ...Frames below that count down or up in Decide() count looks at the state (every few frames).
class Autoplay {
public:
    /// Game time without progress after which the bot counts as stuck.
    static constexpr double kStuckSeconds = 60.0;

    explicit Autoplay(uint64_t seed);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Reads the state and sets the input for the coming frame.
    void BeforeFrame(const World& world, ScriptHost& host, double frameSeconds);
    /// What it is after: "hunt", "dig", "claim", "shop", "collect", "upgrade", "area" (or "wait" before the game).
    const std::string& Goal() const { return _goal; }
    /// Game time since the last progress.
    double StuckSeconds() const { return _stuckSeconds; }
    bool Stuck() const { return _stuckSeconds >= kStuckSeconds; }
    /// The sections of the state it last decided on, for the report of a stuck run.
    nlohmann::ordered_json LastState() const;

    /// The bot of the running autoplay, or nullptr.
    static const Autoplay* Active() { return _active; }

private:
    struct Vec {
        float x = 0, z = 0;
    };
    /// A section of the state at this decision, read from the game the first time it is asked for.
    const nlohmann::ordered_json& Section(const std::string& name);
    void Decide(ScriptHost& host);
    /// Treasures wait on the counter, or customers are buying or paying.
    bool CustomersBusy();
    void TrackProgress(double frameSeconds);
    /// Steers the point `from` towards `to`; true once within `reach`.
    bool SteerTo(ScriptHost& host, Vec from, Vec to, float reach);
    void Stop(ScriptHost& host);
    /// Marks the cells just ahead of `at` along `push` as blocked.
    void MarkBlocked(Vec at, Vec push);
    /// Where to walk next from `from` on the way to `to` round the blocked cells; nothing when there is no way.
    std::optional<Vec> NextWaypoint(Vec from, Vec to) const;
    bool Skipped(const nlohmann::ordered_json& point) const;
    /// Presses a button by name, at most once every few frames.
    void Press(ScriptHost& host, const std::string& name);

    uint64_t _random;
    std::string _goal = "wait";
    const World* _world = nullptr;
    // The sections read at this decision; a node map, so that what Decide holds stays valid as it reads more.
    std::map<std::string, nlohmann::ordered_json> _state;
    std::string _progressKey;
    double _stuckSeconds = 0;
    float _bestDistance = 1e9f;
    std::string _distanceGoal;
    int _frame = 0;
    int _lastPress = -100;
    float _stickX = 0, _stickY = 0;
    // A chest opened with an ad: wait for the ad before giving it up.
    bool _chestAsked = false;
    int _chestFrames = 0;
    // After the shop: wait by the cash grid for the customers.
    bool _awaitCustomers = false;
    double _awaitSeconds = 0;
    // Standing still in the bungalow's doorway without its screen: step out and come back.
    int _doorwayFrames = 0;
    int _leaveFrames = 0;
    // Standing on an area's pad: how long the money stayed the same.
    int _areaIdleFrames = 0;
    int _lastMoney = -1;
    std::string _areaName;
    int _areaCooldownFrames = 0;
    // Going round what blocks the way.
    int _checkFrame = 0;
    Vec _checkAt{};
    float _pushX = 0, _pushZ = 0;
    // Cells of the beach found blocked, with the frame they are forgotten at.
    std::unordered_map<int64_t, int> _blocked;
    // A wander point when no treasure point is known.
    Vec _wander{};
    int _wanderFrames = 0;
    int _pointFrames = 0;
    struct SkippedPoint {
        Vec at;
        int untilFrame = 0;
    };
    std::vector<SkippedPoint> _skipped;
    double _sinceDecision = 0;

    static inline Autoplay* _active = nullptr;
};
