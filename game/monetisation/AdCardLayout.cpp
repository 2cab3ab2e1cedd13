/*
 * Builds the children of an ad card below a root that must already carry an Image, and returns
 * pointers to the controls the caller drives. Small helpers each add a child with its rect and
 * graphic, and BuildAdCard calls them with each plate before what lies on it. A rewarded card gets
 * a countdown and a progress bar; the other kind gets a close button instead.
 */
#include "game/monetisation/AdCardLayout.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace {

RectTransform& AddRect(GameObject& object, Vector2 position, Vector2 size) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

GameObject& AddChild(GameObject& parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* child = parent.GetWorld().CreateObject(name, &parent.transform());
    AddRect(*child, position, size);
    return *child;
}

Image& AddImage(GameObject& parent, const char* name, Vector2 position, Vector2 size, const char* sprite,
                const Color& color) {
    auto* image = AddChild(parent, name, position, size).AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // Decoration must not take touches, or the cross icon could intercept a tap meant for the
    // close button below it.
    image->raycastTarget = false;
    return *image;
}

Text& AddText(GameObject& parent, const char* name, Vector2 position, const std::string& content, float fontSize,
              const Color& color, bool bold) {
    // The box height follows the font size: a size of 84 gives 134.4 units, while the width stays
    // 960 whatever the content.
    auto* text = AddChild(parent, name, position, {960.f, fontSize * 1.6f}).AddComponent<Text>();
    text->text = content;
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->raycastTarget = false;
    return *text;
}

constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1.f};
constexpr Color kTitle{1.f, 1.f, 1.f, 1.f};
constexpr Color kMuted{0.74f, 0.78f, 0.86f, 1.f};
constexpr Color kAccent{1.f, 0.78f, 0.16f, 1.f};
constexpr Color kTrack{1.f, 1.f, 1.f, 0.18f};

}  // namespace

AdCardLook BuildAdCard(GameObject& root, bool rewarded) {
    AdCardLook look;
    root.GetComponent<Image>()->color = kBackdrop;
    AddImage(root, "AdBadge", {-400.f, 860.f}, {150.f, 70.f}, "Pill", kAccent);
    AddText(root, "AdBadgeLabel", {-400.f, 860.f}, "AD", 44.f, kBackdrop, true);
    AddImage(root, "AdPicture", {0.f, 330.f}, {360.f, 360.f}, "Play", Color{1.f, 1.f, 1.f, 0.85f});
    AddText(root, "AdTitle", {0.f, 40.f}, rewarded ? "Rewarded video" : "Advertisement", 84.f, kTitle, true);
    AddText(root, "AdBody", {0.f, -70.f}, "A sponsor's video plays here", 46.f, kMuted, false);
    if (rewarded) {
        // Created with no text; the caller writes the remaining time through look.countdown.
        look.countdown = &AddText(root, "AdCountdown", {0.f, -260.f}, "", 64.f, kAccent, true);
        AddImage(root, "AdTrack", {0.f, -380.f}, {720.f, 30.f}, "Pill", kTrack);
        // Same position and size as the track, so the unfilled part of the bar shows the fainter
        // track behind it.
        Image& fill = AddImage(root, "AdProgress", {0.f, -380.f}, {720.f, 30.f}, "Pill", kAccent);
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.fillOrigin = 0;
        look.progress = &fill;
        return look;
    }
    GameObject& close = AddChild(root, kAdCloseButtonName, {-100.f, -100.f}, {130.f, 130.f});
    auto* closeRect = close.GetComponent<RectTransform>();
    // Both anchors sit in the parent's top right corner, so the offset of -100 on each axis leads
    // inward from there and the button keeps to the corner at any screen size.
    closeRect->anchorMin = closeRect->anchorMax = {1.f, 1.f};
    // Added directly and not through AddImage, which would switch raycastTarget off and leave the
    // button's own image deaf to taps.
    auto* closeImage = close.AddComponent<Image>();
    closeImage->sprite = "Circle";
    closeImage->color = Color{1.f, 1.f, 1.f, 0.2f};
    AddImage(close, "AdCloseIcon", {0.f, 0.f}, {60.f, 60.f}, "Cross", kTitle);
    look.close = close.AddComponent<Button>();
    return look;
}
