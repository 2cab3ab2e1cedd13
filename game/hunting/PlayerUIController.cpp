/*
 * Each frame picks one state for the readout, in order of priority: full carrier, treasure
 * underfoot, plain distance. Start records the text's colour and position, which later frames
 * return to. KeepClear runs before the text is chosen and moves the readout left when it overlaps
 * another control. A flag makes the pulse start once per treasure, and the plain distance state
 * clears it.
 */
#include "game/hunting/PlayerUIController.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameAudio.h"
#include "game/hunting/ITreasureCarrier.h"
#include "game/hunting/TreasureDetector.h"

namespace {
/// Beyond this share of the reach the readout stays empty.
constexpr float kShownReach = 0.99f;
}  // namespace

// 12.04 becomes 120.4, rounds to 120 and prints as 12; 2.25 becomes 22.5, a tie, and prints as
// 2.2.
std::string PlayerUIController::DistanceText(float distance) {
    // In double, as the distance is rounded; nearbyint rounds ties to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(distance) * 10.0) / 10.0;
    char digits[32];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), rounded);
    std::string number(digits, written.ptr);
    for (char& c : number) {
        if (c == ',') c = '.';
    }
    return "Distance\n" + number + "m";
}

void PlayerUIController::Start() {
    if (const Text* text = distanceText.Get()) _baseColor = text->color;
    if (const RectTransform* rect = distanceText ? distanceText->rectTransform() : nullptr) _home = rect->anchoredPosition;
}

void PlayerUIController::KeepClear() {
    RectTransform* rect = distanceText ? distanceText->rectTransform() : nullptr;
    const RectTransform* other = keepClearOf.Get();
    if (!rect || !other || !other->gameObject().ActiveInHierarchy()) return;
    // Overlap is measured from the home position each time; measuring from the shifted one would
    // find no overlap and make the readout jump back and forth.
    rect->anchoredPosition = _home;
    auto bounds = [](const std::array<Vector2, 4>& corners) {
        Vector2 low = corners[0], high = corners[0];
        for (const Vector2& corner : corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        return std::pair{low, high};
    };
    // Unscaled by the pulse: where the readout rests.
    const Vector3 scale = rect->transform().LocalScale();
    rect->transform().SetLocalScale(Vector3{1.f});
    const auto [low, high] = bounds(rect->ScreenCorners());
    rect->transform().SetLocalScale(scale);
    const auto [otherLow, otherHigh] = bounds(other->ScreenCorners());
    const bool overlaps = low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
    const float width = rect->LocalRect().width;
    if (!overlaps || width <= 0.f || high.x <= low.x) return;
    // Screen pixels are converted to canvas units: a readout 200 units wide that covers 100 pixels
    // has 2 units per pixel, so an overlap of 30 pixels moves it 60 + 20 = 80 units.
    const float unitsPerPixel = width / (high.x - low.x);
    rect->anchoredPosition.x -= (high.x - otherLow.x) * unitsPerPixel + kClearMargin;
}

void PlayerUIController::Update() {
    KeepClear();
    const TreasureDetector* detector = treasureDetector.Get();
    Text* text = distanceText.Get();
    if (!detector || !text) return;
    if (ITreasureCarrier::IsCurrentFull()) {
        text->color = lowDistanceColor;
        text->text = kFullText;
        return;
    }
    const float distance = detector->Distance();
    text->color = distance < kLowDistance ? lowDistanceColor : _baseColor;
    const TreasureDetector* held = TreasureDetector::Instance();
    if (held && held->OnTreasure()) {
        text->text = kDigText;
        text->color = lowDistanceColor;
        Animate();
        return;
    }
    StopAnimation();
    // Without a target the detector reports its full reach, which fails this test and leaves the
    // text empty.
    text->text = distance < detector->detectionDistance * kShownReach ? DistanceText(distance) : std::string();
}

void PlayerUIController::Animate() {
    // Update calls this every frame on a treasure; without the flag the tone and an endless tween
    // would start each time.
    if (_isStart) return;
    _isStart = true;
    GameAudio::Play("DigTone");
    if (RectTransform* rect = distanceText->rectTransform()) {
        Tween::Scale(rect->transform(), kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
    }
}

void PlayerUIController::StopAnimation() {
    _isStart = false;
    if (RectTransform* rect = distanceText->rectTransform()) {
        Tween::Kill(*rect);
        // The pulse can be interrupted at any size up to 1.3, so the scale is put back explicitly.
        rect->transform().SetLocalScale(Vector3{1.f});
    }
}
