#pragma once
// The detector's readout on the game screen: the distance to the target in metres, "Dig!" with a pulse while a
// treasure lies underfoot, or "Backpack is full!".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

class RectTransform;
class Text;
class TreasureDetector;

class PlayerUIController : public Component {
public:
    static constexpr const char* kDigText = "Dig!";
    static constexpr const char* kFullText = "Backpack is full!";
    /// Nearer than this the readout takes lowDistanceColor.
    static constexpr float kLowDistance = 3.f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.5f;
    /// Canvas units between the readout and the control it keeps clear of.
    static constexpr float kClearMargin = 20.f;

    Handle<Text> distanceText;
    Handle<TreasureDetector> treasureDetector;
    /// A control the readout moves aside from (leftwards) when they would overlap, as in a landscape window.
    Handle<RectTransform> keepClearOf;
    /// The colour when close, on a treasure, or with a full backpack.
    Color lowDistanceColor{1.f, 0.35f, 0.2f, 1.f};

    /// "Distance\n{0}m" with the distance rounded to one decimal place, ties to even, in the shortest form
    /// (12, not 12.0) and with a point as the separator whatever the locale.
    static std::string DistanceText(float distance);

protected:
    void Start() override;
    void Update() override;

private:
    void Animate();
    void StopAnimation();
    void KeepClear();

    Color _baseColor;
    bool _isStart = false;
    Vector2 _home{0.f};
};
