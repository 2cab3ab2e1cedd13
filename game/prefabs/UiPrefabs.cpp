// Builders of the user interface: generic elements, the joystick, the UI manager and the dig button's swing.
//
// "UI" data (every part optional):
//   "layer": 3,
//   "rect":   { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y], "anchoredPosition": [x, y],
//               "sizeDelta": [w, h], "stretch": true (anchors 0..1, no size delta) },
//   "canvas": { "referenceResolution": [w, h], "matchWidthOrHeight": 0, "expand": false, "sortOrder": 0 },
//   "canvasGroup": { "alpha": 1, "interactable": true, "blocksRaycasts": true },
//   "image":  { "color": "#RRGGBBAA", "sprite": "Circle", "raycastTarget": true, "preserveAspect": false },
//   "text":   { "text": "0", "fontSize": 36, "color": ..., "alignment": "MiddleLeft", "bold": false,
//               "raycastTarget": false, "outline": 0 (rim width per font size), "outlineColor": "#000000D9" },
//   "button": { "interactable": true },
//   "children": [ { "name": "Knob", "active": true, ...the same fields } ]
#include <array>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CustomJoystick.h"
#include "game/prefabs/Prefabs.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/Curtain.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

namespace {

using Json = nlohmann::json;
using namespace SceneData;

const Json& Part(const Json& data, const char* field) {
    static const Json none = Json::object();
    const auto found = data.find(field);
    return found == data.end() ? none : *found;
}

void BuildRect(GameObject& object, const Json& rect) {
    auto* r = object.AddComponent<RectTransform>();
    if (Boolean(rect, "stretch", false)) {
        r->anchorMin = {0.f, 0.f};
        r->anchorMax = {1.f, 1.f};
        r->sizeDelta = {0.f, 0.f};
    }
    r->anchorMin = Vec2(rect, "anchorMin", r->anchorMin);
    r->anchorMax = Vec2(rect, "anchorMax", r->anchorMax);
    r->pivot = Vec2(rect, "pivot", r->pivot);
    r->anchoredPosition = Vec2(rect, "anchoredPosition", r->anchoredPosition);
    r->sizeDelta = Vec2(rect, "sizeDelta", r->sizeDelta);
}

TextAnchor Alignment(const Json& text) {
    static constexpr std::array<const char*, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
    const std::string name = String(text, "alignment", "MiddleCenter");
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<TextAnchor>(i);
    }
    throw AssetError("field 'alignment': unknown alignment '" + name + "'");
}

void BuildElement(GameObject& object, const Json& data);

void BuildChildren(GameObject& parent, const Json& children) {
    if (!children.is_array()) throw AssetError("field 'children': expected a list of elements");
    for (const Json& child : children) {
        GameObject* made = parent.GetWorld().CreateObject(String(child, "name"), &parent.transform());
        BuildElement(*made, child);
        if (!Boolean(child, "active", true)) made->SetActive(false);
    }
}

void BuildElement(GameObject& object, const Json& data) {
    object.SetLayer(Int(data, "layer", 0));
    BuildRect(object, Part(data, "rect"));
    if (data.contains("canvas")) {
        const Json& canvasData = data["canvas"];
        auto* canvas = object.AddComponent<Canvas>();
        canvas->referenceResolution = Vec2(canvasData, "referenceResolution", canvas->referenceResolution);
        canvas->matchWidthOrHeight = Float(canvasData, "matchWidthOrHeight", canvas->matchWidthOrHeight);
        canvas->expand = Boolean(canvasData, "expand", canvas->expand);
        canvas->sortOrder = Int(canvasData, "sortOrder", canvas->sortOrder);
    }
    if (data.contains("canvasGroup")) {
        const Json& groupData = data["canvasGroup"];
        auto* group = object.AddComponent<CanvasGroup>();
        group->alpha = Float(groupData, "alpha", group->alpha);
        group->interactable = Boolean(groupData, "interactable", group->interactable);
        group->blocksRaycasts = Boolean(groupData, "blocksRaycasts", group->blocksRaycasts);
    }
    if (data.contains("image")) {
        const Json& imageData = data["image"];
        auto* image = object.AddComponent<Image>();
        image->color = Colour(imageData, "color", image->color);
        image->sprite = String(imageData, "sprite", "");
        image->raycastTarget = Boolean(imageData, "raycastTarget", true);
        image->preserveAspect = Boolean(imageData, "preserveAspect", false);
    }
    if (data.contains("text")) {
        const Json& textData = data["text"];
        auto* text = object.AddComponent<Text>();
        text->text = String(textData, "text", "");
        text->fontSize = Float(textData, "fontSize", text->fontSize);
        text->color = Colour(textData, "color", text->color);
        text->alignment = Alignment(textData);
        text->bold = Boolean(textData, "bold", false);
        text->raycastTarget = Boolean(textData, "raycastTarget", false);
        text->outline = Float(textData, "outline", 0.f);
        text->outlineColor = Colour(textData, "outlineColor", text->outlineColor);
    }
    if (data.contains("button")) {
        auto* button = object.AddComponent<Button>();
        button->interactable = Boolean(data["button"], "interactable", true);
    }
    if (data.contains("children")) BuildChildren(object, data["children"]);
}

// "Joystick": a "UI" element plus "backImage", "middleImage", "middle" (names of its children) and
// "touchPointMode" ("Static" or "Dynamic").
void BuildJoystick(GameObject& root, const Json& data) {
    BuildElement(root, data);
    auto* joystick = root.AddComponent<CustomJoystick>();
    joystick->backImage = &Prefabs::Reference<Image>(root, data, "backImage", "image");
    joystick->middleImage = &Prefabs::Reference<Image>(root, data, "middleImage", "image");
    joystick->middle = &Prefabs::Reference<RectTransform>(root, data, "middle", "rectangle");
    const std::string mode = String(data, "touchPointMode", "Static");
    if (mode != "Static" && mode != "Dynamic") {
        throw AssetError("field 'touchPointMode': expected \"Static\" or \"Dynamic\"");
    }
    joystick->touchPointModeMode = mode == "Dynamic" ? TouchPointMode::Dynamic : TouchPointMode::Static;
}

// "UIManager": names of the objects it works with ("itemCounter", "overlayCamera" and "mainCamera" optional),
// "upgradeDuration", "blackBackColor".
void BuildUIManager(GameObject& root, const Json& data) {
    auto* ui = root.AddComponent<UIManager>();
    ui->moneyText = &Prefabs::Reference<Text>(root, data, "moneyText", "text");
    ui->mainCanvas = &Prefabs::Reference<RectTransform>(root, data, "mainCanvas", "rectangle");
    ui->overlayCanvas = &Prefabs::Reference<RectTransform>(root, data, "overlayCanvas", "rectangle");
    ui->upgradeScreen = &Prefabs::Reference<RectTransform>(root, data, "upgradeScreen", "rectangle");
    ui->gameScreen = &Prefabs::Reference<RectTransform>(root, data, "gameScreen", "rectangle");
    ui->moneyCounter = &Prefabs::Reference<RectTransform>(root, data, "moneyCounter", "rectangle");
    ui->blackBack = &Prefabs::Reference<Image>(root, data, "blackBack", "image");
    if (data.contains("itemCounter")) {
        ui->itemCounter = &Prefabs::Reference<RectTransform>(root, data, "itemCounter", "rectangle");
    }
    if (data.contains("overlayCamera")) {
        ui->overlayCamera = &Prefabs::Reference<Camera>(root, data, "overlayCamera", "camera");
    }
    if (data.contains("mainCamera")) ui->mainCamera = &Prefabs::Reference<Camera>(root, data, "mainCamera", "camera");
    ui->upgradeDuration = Float(data, "upgradeDuration", ui->upgradeDuration);
    ui->blackBackColor = Colour(data, "blackBackColor", ui->blackBackColor);
}

// "Curtain": a "UI" element with an image that covers the screen at start and fades out at "speed" alpha per
// second.
void BuildCurtain(GameObject& root, const Json& data) {
    BuildElement(root, data);
    if (!root.GetComponent<Image>()) throw AssetError("field 'image': a curtain needs an image");
    const float speed = Float(data, "speed");
    if (speed < 0.f) throw AssetError("field 'speed': must not be negative");
    root.AddComponent<Curtain>()->speed = speed;
}

// "PauseMenu": the pause and settings panel. Names of its objects: "settingsButton", "panel", "soundToggle",
// "vibrationToggle", "resumeButton" (buttons but the panel), and optional "soundText", "vibrationText" labels.
void BuildPauseMenu(GameObject& root, const Json& data) {
    auto* menu = root.AddComponent<PauseMenu>();
    menu->settingsButton = &Prefabs::Reference<Button>(root, data, "settingsButton", "button");
    menu->panel = &Prefabs::Reference(root, data, "panel");
    menu->soundToggle = &Prefabs::Reference<Button>(root, data, "soundToggle", "button");
    menu->vibrationToggle = &Prefabs::Reference<Button>(root, data, "vibrationToggle", "button");
    menu->resumeButton = &Prefabs::Reference<Button>(root, data, "resumeButton", "button");
    if (data.contains("soundText")) menu->soundText = &Prefabs::Reference<Text>(root, data, "soundText", "text");
    if (data.contains("vibrationText")) {
        menu->vibrationText = &Prefabs::Reference<Text>(root, data, "vibrationText", "text");
    }
}

// "ButtonAnimator": swings the button of the object named by "button" (which carries the animator).
void BuildButtonAnimator(GameObject& root, const Json& data) {
    GameObject& button = Prefabs::Reference(root, data, "button");
    if (!button.GetComponent<Button>()) {
        throw AssetError("field 'button': object '" + button.Name() + "' has no Button");
    }
    button.AddComponent<ButtonAnimator>();
}

}  // namespace

void RegisterUiPrefabs() {
    TemplateRegistry::Register("UI", BuildElement);
    TemplateRegistry::Register("Joystick", BuildJoystick);
    TemplateRegistry::Register("UIManager", BuildUIManager);
    TemplateRegistry::Register("ButtonAnimator", BuildButtonAnimator);
    TemplateRegistry::Register("Curtain", BuildCurtain);
    TemplateRegistry::Register("PauseMenu", BuildPauseMenu);
}
