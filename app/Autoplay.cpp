#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <queue>

#include "app/Script.h"
#include "app/StateDump.h"
#include "engine/core/World.h"
#include "game/player/PlayerMovement.h"

namespace {

using Json = nlohmann::ordered_json;

// The sections progress is judged by, read before each decision; the others are read when a decision needs them,
// always before the bot acts on the game.
const std::vector<std::string> kProgressSections{"progress", "backpack", "overlay", "shop", "cash", "areas"};

// Frames a point the detector did not take is left alone.
constexpr int kSkipFrames = 60 * 60;
// Frames between two looks at the state.
constexpr int kDecideEveryFrames = 3;
// Frames between two presses of a button: a screen needs a moment to react.
constexpr int kPressGapFrames = 12;
// Cash bundles worth a walk back to the grid while hunting.
constexpr int kCashWorthCollecting = 6;
// Longest wait by the grid for the customers after a visit to the shop.
constexpr double kAwaitCustomersSeconds = 45.0;
// The upgrade screen counts as shown near this anchored y (50 shown, 1500 parked).
constexpr float kScreenShownBelowY = 200.f;

float Num(const Json& value, float fallback = 0.f) { return value.is_number() ? value.get<float>() : fallback; }
int Int(const Json& value) { return value.is_number() ? value.get<int>() : 0; }
bool Flag(const Json& value) { return value.is_boolean() && value.get<bool>(); }

/// Missing money of an area: its pad's text "N$", else price minus bank.
int Remaining(const Json& area) { return Int(area["price"]) - Int(area["currentBank"]); }

}  // namespace

Autoplay::Autoplay(uint64_t seed) : _random(seed * 6364136223846793005ull + 1442695040888963407ull) {
    _active = this;
}

Autoplay::~Autoplay() {
    if (_active == this) _active = nullptr;
}

void Autoplay::BeforeFrame(const World& world, ScriptHost& host, double frameSeconds) {
    ++_frame;
    _sinceDecision += frameSeconds;
    // A player's reactions: a look at the game every few frames; the stick stays put between.
    if (_frame % kDecideEveryFrames != 0) return;
    _world = &world;
    _state.clear();
    Json progress = DumpSections(world, kProgressSections);
    for (auto& [name, value] : progress.items()) _state[name] = std::move(value);
    Decide(host);
    TrackProgress(_sinceDecision);
    _sinceDecision = 0;
}

const nlohmann::ordered_json& Autoplay::Section(const std::string& name) {
    auto found = _state.find(name);
    if (found == _state.end()) found = _state.emplace(name, DumpSection::Write(*_world, name)).first;
    return found->second;
}

nlohmann::ordered_json Autoplay::LastState() const {
    Json state = Json::object();
    for (const auto& [name, value] : _state) state[name] = value;
    return state;
}

void Autoplay::TrackProgress(double frameSeconds) {
    int banks = 0;
    const Json& areas = Section("areas");
    if (areas.is_array()) {
        for (const Json& area : areas) banks += Int(area["currentBank"]) + (Flag(area["isBuilt"]) ? 1 : 0);
    }
    const Json& progress = Section("progress");
    const Json& backpack = Section("backpack");
    const Json& shop = Section("shop");
    const Json& cash = Section("cash");
    const Json& overlay = Section("overlay");
    const Json key = {progress.is_object() ? progress : Json(nullptr),
                      backpack.is_object() ? backpack["count"] : Json(nullptr),
                      shop.is_object() ? shop["counter"] : Json(nullptr),
                      cash.is_object() ? cash["count"] : Json(nullptr),
                      overlay.is_object() ? overlay["active"] : Json(nullptr),
                      banks};
    std::string now = key.dump();
    if (now != _progressKey) {
        _progressKey = std::move(now);
        _stuckSeconds = 0;
        _bestDistance = 1e9f;
        return;
    }
    _stuckSeconds += frameSeconds;
}

namespace {

constexpr float kCell = 0.5f;
// Frames a marked cell is remembered.
constexpr int kBlockedFrames = 60 * 120;

int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }
int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }

}  // namespace

void Autoplay::MarkBlocked(Vec at, Vec push) {
    for (const float ahead : {0.5f, 0.8f}) {
        for (const float side : {-0.35f, 0.f, 0.35f}) {
            const float x = at.x + push.x * ahead - push.z * side;
            const float z = at.z + push.z * ahead + push.x * side;
            _blocked[Key(CellOf(x), CellOf(z))] = _frame + kBlockedFrames;
        }
    }
}

std::optional<Autoplay::Vec> Autoplay::NextWaypoint(Vec from, Vec to) const {
    const int sx = CellOf(from.x), sz = CellOf(from.z);
    const int gx = CellOf(to.x), gz = CellOf(to.z);
    // A window round both ends keeps the search small.
    const int margin = 24;
    const int x0 = std::min(sx, gx) - margin, z0 = std::min(sz, gz) - margin;
    const int w = std::abs(sx - gx) + 2 * margin + 1, h = std::abs(sz - gz) + 2 * margin + 1;
    auto free = [&](int x, int z) {
        if (x < x0 || z < z0 || x >= x0 + w || z >= z0 + h) return false;
        if ((x == sx && z == sz) || (x == gx && z == gz)) return true;
        // Next to the body only the cell itself counts: it stands close to what it walked into.
        if (std::abs(x - sx) <= 1 && std::abs(z - sz) <= 1) return !_blocked.contains(Key(x, z));
        for (int ox = -1; ox <= 1; ++ox) {
            for (int oz = -1; oz <= 1; ++oz) {
                if (_blocked.contains(Key(x + ox, z + oz))) return false;
            }
        }
        return true;
    };
    // A straight walk needs no search.
    const int steps = std::max(std::abs(gx - sx), std::abs(gz - sz));
    bool clear = true;
    for (int i = 1; i <= steps && clear; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        clear = free(CellOf(from.x + (to.x - from.x) * t), CellOf(from.z + (to.z - from.z) * t));
    }
    if (clear) return to;
    std::vector<float> cost(static_cast<size_t>(w * h), 1e9f);
    std::vector<int> parent(static_cast<size_t>(w * h), -1);
    auto index = [&](int x, int z) { return (z - z0) * w + (x - x0); };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<size_t>(index(sx, sz))] = 0;
    open.push({0.f, index(sx, sz)});
    const int goal = index(gx, gz);
    while (!open.empty()) {
        const auto [f, current] = open.top();
        open.pop();
        if (current == goal) break;
        const int cx = current % w + x0, cz = current / w + z0;
        const float g = cost[static_cast<size_t>(current)];
        if (f - std::hypot(static_cast<float>(gx - cx), static_cast<float>(gz - cz)) > g + 1e-3f) continue;
        for (int ox = -1; ox <= 1; ++ox) {
            for (int oz = -1; oz <= 1; ++oz) {
                if ((ox == 0 && oz == 0) || !free(cx + ox, cz + oz)) continue;
                const int next = index(cx + ox, cz + oz);
                const float step = (ox != 0 && oz != 0) ? 1.4142f : 1.f;
                if (g + step >= cost[static_cast<size_t>(next)]) continue;
                cost[static_cast<size_t>(next)] = g + step;
                parent[static_cast<size_t>(next)] = current;
                open.push({g + step + std::hypot(static_cast<float>(gx - cx - ox), static_cast<float>(gz - cz - oz)),
                           next});
            }
        }
    }
    if (parent[static_cast<size_t>(goal)] < 0) return std::nullopt;
    // A few cells along the way.
    std::vector<int> path;
    for (int c = goal; c >= 0 && c != index(sx, sz); c = parent[static_cast<size_t>(c)]) path.push_back(c);
    const int ahead = path[path.size() - std::min<size_t>(path.size(), 3)];
    if (ahead == goal) return to;
    return Vec{(static_cast<float>(ahead % w + x0) + 0.5f) * kCell, (static_cast<float>(ahead / w + z0) + 0.5f) * kCell};
}

bool Autoplay::Skipped(const Json& point) const {
    const Vec at{Num(point["position"][0]), Num(point["position"][2])};
    return std::ranges::any_of(_skipped, [&](const SkippedPoint& skipped) {
        return skipped.untilFrame > _frame && std::hypot(skipped.at.x - at.x, skipped.at.z - at.z) < 0.1f;
    });
}

void Autoplay::Stop(ScriptHost& host) {
    if (_stickX != 0.f || _stickY != 0.f) host.PadAxis(0.f, 0.f);
    _stickX = _stickY = 0.f;
}

void Autoplay::Press(ScriptHost& host, const std::string& name) {
    if (_frame - _lastPress < kPressGapFrames) return;
    _lastPress = _frame;
    host.Click(name);  // a button not shown yet is tried again later
}

bool Autoplay::SteerTo(ScriptHost& host, Vec from, Vec to, float reach) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float distance = std::hypot(dx, dz);
    // Coming closer to the goal counts as progress.
    if (_goal != _distanceGoal) {
        _distanceGoal = _goal;
        _bestDistance = distance;
    } else if (distance < _bestDistance - 1.f) {
        _bestDistance = distance;
        _stuckSeconds = 0;
    }
    const Json& velocity = Section("player")["velocity"];
    const float vx = Num(velocity[0]);
    const float vz = Num(velocity[2]);
    if (distance <= reach) {
        Stop(host);
        return std::hypot(vx, vz) < 1.5f;
    }
    // Walking into something (a building, a counter) marks it in the bot's map of the beach; the way goes round
    // what is marked.
    const Vec at{Num(Section("player")["position"][0]), Num(Section("player")["position"][2])};
    if (_frame - _checkFrame >= 30) {
        const bool blocked = std::hypot(at.x - _checkAt.x, at.z - _checkAt.z) < 0.4f && distance > 1.f;
        _checkFrame = _frame;
        _checkAt = at;
        if (blocked) {
            const float len = std::hypot(_pushX, _pushZ);
            if (len > 1e-3f) MarkBlocked(at, {_pushX / len, _pushZ / len});
        }
    }
    std::erase_if(_blocked, [&](const auto& cell) { return cell.second < _frame; });
    float dirX = dx / distance, dirZ = dz / distance;
    if (!_blocked.empty()) {
        // The body walks the way; the point steered (the coil) keeps its offset from it.
        const Vec goal{at.x + dx, at.z + dz};
        if (const auto waypoint = NextWaypoint(at, goal)) {
            const float wx = waypoint->x - at.x, wz = waypoint->z - at.z;
            const float len = std::hypot(wx, wz);
            if (len > 1e-3f) dirX = wx / len, dirZ = wz / len;
        } else {
            _blocked.clear();  // no way round: what was marked may have walked off (a visitor)
        }
    }
    _pushX = dirX;
    _pushZ = dirZ;
    // Full stick far away, easing off near the goal, braking against the current velocity.
    const float ease = std::min(1.f, distance / 2.5f);
    float wx = dirX * ease - vx * 0.04f;
    float wz = dirZ * ease - vz * 0.04f;
    const float length = std::hypot(wx, wz);
    if (length < 1e-4f) {
        Stop(host);
        return false;
    }
    // Past the stick's dead zone, so that a small push still moves.
    const float magnitude = std::clamp(length, 0.f, 1.f);
    const float scaled = 0.2f + 0.8f * magnitude;
    wx = wx / length * scaled;
    wz = wz / length * scaled;
    // The stick's (x right, y up) moves along (y, 0, -x) turned by the steering rotation: undo the turn.
    const float a = -PlayerMovement::kSteeringDegrees * std::numbers::pi_v<float> / 180.f;
    const float lx = wx * std::cos(a) + wz * std::sin(a);
    const float lz = -wx * std::sin(a) + wz * std::cos(a);
    const float sx = std::clamp(-lz, -1.f, 1.f);
    const float sy = std::clamp(lx, -1.f, 1.f);
    if (std::abs(sx - _stickX) > 1e-3f || std::abs(sy - _stickY) > 1e-3f) host.PadAxis(sx, sy);
    _stickX = sx;
    _stickY = sy;
    return false;
}

bool Autoplay::CustomersBusy() {
    const Json& shop = Section("shop");
    if (shop.is_object() && shop["counter"].is_array() && !shop["counter"].empty()) return true;
    const Json& customers = Section("customers");
    if (!customers.is_array()) return false;
    return std::ranges::any_of(customers, [](const Json& customer) {
        const Json& state = customer["state"];
        return state == "buying" || state == "toContainer";
    });
}

void Autoplay::Decide(ScriptHost& host) {
    const Json& player = Section("player");
    if (Section("scene") != "Game" || !player.is_object()) {
        _goal = "wait";
        Stop(host);
        return;
    }
    if (Flag(Section("paused"))) {
        Stop(host);
        Press(host, "ResumeButton");
        return;
    }
    const Vec me{Num(player["position"][0]), Num(player["position"][2])};
    const Json& overlay = Section("overlay");
    if (overlay.is_object() && Flag(overlay["active"])) {
        _goal = "claim";
        Stop(host);
        if (Flag(overlay["chestView"])) {
            // Open a chest when a rewarded ad can pay for it; give it up otherwise, or when the ad never ends.
            if (Flag(overlay["openChestInteractable"])) {
                Press(host, "OpenChestButton");
                _chestAsked = true;
                _chestFrames = 0;
            } else if (!_chestAsked || ++_chestFrames > 200) {
                Press(host, "LoseChestButton");
            }
        } else if (Flag(overlay["claimVisible"])) {
            Press(host, "ClaimButton");
        }
        return;
    }
    _chestAsked = false;

    const Json& ui = Section("ui");
    const Json& bungalow = Section("bungalow");
    if (ui.is_object() && Num(ui["upgradeScreenY"], 1e4f) < kScreenShownBelowY) {
        _goal = "upgrade";
        Stop(host);
        if (bungalow.is_object() && Flag(bungalow["upgradeAllowed"])) {
            Press(host, bungalow["backpackText"] != "Full" ? "BackpackBuyButton" : "DetectorBuyButton");
        } else {
            Press(host, "CloseButton");
            _leaveFrames = 20;
        }
        return;
    }
    if (!Flag(player["allowMove"])) {
        _goal = "dig";
        Stop(host);
        return;
    }
    const Vec zone = bungalow.is_object() && bungalow["zonePosition"].is_array()
                         ? Vec{Num(bungalow["zonePosition"][0]), Num(bungalow["zonePosition"][2])}
                         : me;
    if (_leaveFrames > 0) {
        // Out of the bungalow's doorway, away from its centre.
        --_leaveFrames;
        _goal = "upgrade";
        float dx = me.x - zone.x, dz = me.z - zone.z;
        const float d = std::hypot(dx, dz);
        if (d < 0.1f) dx = 1.f, dz = 0.f;
        else dx /= d, dz /= d;
        SteerTo(host, me, {me.x + dx * 5.f, me.z + dz * 5.f}, 0.f);
        return;
    }

    const Json& backpack = Section("backpack");
    const Json& shop = Section("shop");
    const Json& cash = Section("cash");
    if (backpack.is_object() && Flag(backpack["full"]) && shop.is_object() && shop["triggerPosition"].is_array()) {
        _goal = "shop";
        _awaitCustomers = true;
        _awaitSeconds = 0;
        SteerTo(host, me, {Num(shop["triggerPosition"][0]), Num(shop["triggerPosition"][2])}, 0.4f);
        return;
    }

    // The cash grid: collect what lies there after a visit to the shop, or when enough piled up.
    if (cash.is_object() && cash["triggerPosition"].is_array()) {
        const int available = Int(cash["count"]) - Int(cash["locked"]);
        if (_awaitCustomers) {
            _awaitSeconds += _sinceDecision;
            if ((!CustomersBusy() && Int(cash["count"]) == 0) || _awaitSeconds > kAwaitCustomersSeconds)
                _awaitCustomers = false;
        }
        // After the shop, wait by the grid for the customers to pay.
        if (_awaitCustomers || (available > 0 && Int(cash["count"]) >= kCashWorthCollecting)) {
            _goal = "collect";
            SteerTo(host, me, {Num(cash["triggerPosition"][0]), Num(cash["triggerPosition"][2])}, 0.3f);
            return;
        }
    }

    if (bungalow.is_object() && Flag(bungalow["upgradeAllowed"]) && bungalow["zonePosition"].is_array()) {
        _goal = "upgrade";
        if (SteerTo(host, me, zone, 0.3f)) {
            // In the doorway without the screen: the walk-in was missed; step out and come back.
            if (++_doorwayFrames > 10) {
                _doorwayFrames = 0;
                _leaveFrames = 20;
            }
        } else {
            _doorwayFrames = 0;
        }
        return;
    }

    // The cheapest unbuilt area: paid in full when the money suffices, or with anything once nothing is left to buy.
    const int money = Section("progress").is_object() ? Int(Section("progress")["money"]) : 0;
    if (_areaCooldownFrames > 0) --_areaCooldownFrames;
    const Json* cheapest = nullptr;
    if (Section("areas").is_array()) {
        for (const Json& area : Section("areas")) {
            if (Flag(area["isBuilt"]) || !Flag(area["active"])) continue;
            if (!cheapest || Remaining(area) < Remaining(*cheapest)) cheapest = &area;
        }
    }
    const bool allBought = bungalow.is_object() && bungalow["backpackText"] == "Full" && bungalow["detectorText"] == "Full";
    if (cheapest && money > 0 && _areaCooldownFrames == 0 && (money >= Remaining(*cheapest) || allBought)) {
        _goal = "area";
        const std::string name = (*cheapest)["name"].get<std::string>();
        if (name != _areaName) {
            _areaName = name;
            _areaIdleFrames = 0;
        }
        if (SteerTo(host, me, {Num((*cheapest)["position"][0]), Num((*cheapest)["position"][2])}, 0.4f)) {
            // Standing on the pad: the money goes in; one that stops going in is left for a while.
            _areaIdleFrames = money == _lastMoney ? _areaIdleFrames + 1 : 0;
            if (_areaIdleFrames > 40) {
                _areaIdleFrames = 0;
                _areaCooldownFrames = 200;
            }
        }
        _lastMoney = money;
        return;
    }
    _areaName.clear();

    // Hunting: dig on a treasure, follow the detector to its target, else walk to the nearest point.
    const Json& detector = Section("detector");
    const Json& dig = Section("digButton");
    if (detector.is_object() && Flag(detector["active"])) {
        const Vec coil{Num(detector["position"][0]), Num(detector["position"][2])};
        if (Flag(detector["onTreasure"]) && dig.is_object() && Flag(dig["interactable"])) {
            _goal = "dig";
            Stop(host);
            Press(host, "DigButton");
            return;
        }
        if (Flag(detector["hasTarget"]) && detector["target"].is_array()) {
            _goal = "hunt";
            SteerTo(host, coil, {Num(detector["target"][0]), Num(detector["target"][2])}, 0.2f);
            return;
        }
    }
    _goal = "hunt";
    std::erase_if(_skipped, [&](const SkippedPoint& skipped) { return skipped.untilFrame <= _frame; });
    const Json* nearest = nullptr;
    float best = 1e9f;
    if (Section("points").is_object()) {
        for (const Json& point : Section("points")["items"]) {
            if (Flag(point["dugUp"]) || !Flag(point["active"]) || Skipped(point)) continue;
            const float d = std::hypot(Num(point["position"][0]) - me.x, Num(point["position"][2]) - me.z);
            if (d < best) best = d, nearest = &point;
        }
    }
    if (nearest) {
        // The coil leads: the detector catches what lies ahead of it.
        const Vec coil = detector.is_object() && detector["position"].is_array()
                             ? Vec{Num(detector["position"][0]), Num(detector["position"][2])}
                             : me;
        const Vec point{Num((*nearest)["position"][0]), Num((*nearest)["position"][2])};
        if (_wanderFrames > 0) {
            --_wanderFrames;
            SteerTo(host, me, _wander, 0.3f);
        } else if (SteerTo(host, coil, point, 0.4f) && ++_pointFrames > 30) {
            // Over a point that the detector does not take: leave it for a while and try another.
            _pointFrames = 0;
            _skipped.push_back({point, _frame + kSkipFrames});
            _wander = {me.x + (me.x - point.x) * 3.f, me.z + (me.z - point.z) * 3.f};
            _wanderFrames = 30;
        }
        return;
    }
    // Nothing known: wander about the start of the beach.
    if (--_wanderFrames <= 0) {
        _random = _random * 6364136223846793005ull + 1442695040888963407ull;
        const float angle = static_cast<float>((_random >> 33) % 6283) / 1000.f;
        _wander = {me.x + 8.f * std::cos(angle), me.z + 8.f * std::sin(angle)};
        _wanderFrames = 100;
    }
    SteerTo(host, me, _wander, 0.5f);
}
