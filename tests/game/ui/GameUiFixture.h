#pragma once
// A small game world for the player and interface tests: scripted input, the event system, physics and tweens,
// a 1080 x 1920 screen (restored afterwards) and builders for canvases, images and the joystick.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ScreenSize.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/building/Bungalow.h"
#include "game/player/CustomJoystick.h"
#include "game/ui/UIManager.h"
#include "support/TestWorld.h"

class GameUiFixture : public ::testing::Test {
protected:
    GameUiFixture() {
        ScreenSize::SetSize(1080, 1920);
        input = &InputSystem::Install(test.world()).SetSource<ScriptedInputSource>();
        EventSystem::Install(test.world());
        PhysicsWorld::Install(test.world());
        TweenManager::Install(test.world());
    }
    ~GameUiFixture() override { ScreenSize::SetSize(_savedWidth, _savedHeight); }

    /// A root canvas with a 1080 x 1920 reference resolution, matched by width.
    RectTransform* AddCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* object = test.Create(name);
        auto* rect = object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->referenceResolution = {1080.f, 1920.f};
        canvas->sortOrder = sortOrder;
        return rect;
    }

    /// A rectangle covering its parent.
    RectTransform* AddFullRect(const std::string& name, Component& parent) {
        RectTransform* rect = AddRect(name, parent, {0.f, 0.f}, {0.f, 0.f});
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 1.f};
        return rect;
    }

    /// A rectangle of a fixed size centred on the middle of its parent, offset by `position`.
    RectTransform* AddRect(const std::string& name, Component& parent, Vector2 position, Vector2 size) {
        GameObject* object = test.Create(name, &parent.transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }

    Image* AddImage(const std::string& name, Component& parent, Vector2 position, Vector2 size, int layer = 0) {
        RectTransform* rect = AddRect(name, parent, position, size);
        rect->gameObject().SetLayer(layer);
        return rect->gameObject().AddComponent<Image>();
    }

    /// The joystick on a full-screen rectangle, with a base and a knob that do not catch the pointer.
    CustomJoystick* AddJoystick(Component& screen, TouchPointMode mode = TouchPointMode::Static) {
        RectTransform* rect = AddRect("Joystick", screen, {0.f, 0.f}, {360.f, 360.f});
        Image* base = AddImage("Base", *rect, {0.f, 0.f}, {360.f, 360.f});
        Image* knob = AddImage("Knob", *rect, {0.f, 0.f}, {150.f, 150.f});
        for (Image* image : {base, knob}) {
            image->raycastTarget = false;
            image->color = Color{1.f, 1.f, 1.f, 0.f};
            image->gameObject().SetActive(false);
        }
        auto* joystick = rect->gameObject().AddComponent<CustomJoystick>();
        joystick->backImage = base;
        joystick->middleImage = knob;
        joystick->middle = knob->rectTransform();
        joystick->touchPointModeMode = mode;
        return joystick;
    }

    /// A UI manager over a main canvas with a game screen, an inactive overlay canvas, a backdrop and an upgrade
    /// screen parked above the screen with a close button, and a bungalow that the button closes.
    UIManager* AddUIManager() {
        RectTransform* main = AddCanvas("MainCanvas");
        RectTransform* overlay = AddCanvas("OverlayCanvas", 1);
        overlay->gameObject().SetActive(false);
        auto* ui = test.Create("UIManager")->AddComponent<UIManager>();
        ui->mainCanvas = main;
        ui->overlayCanvas = overlay;
        ui->gameScreen = AddFullRect("GameScreen", *main);
        ui->blackBack = AddFullRect("BlackBack", *main)->gameObject().AddComponent<Image>();
        ui->blackBackColor = Color{0.f, 0.f, 0.f, 0.6f};
        ui->upgradeScreen = AddRect("UpgradeScreen", *main, UIManager::kUpgradeParked, {900.f, 1100.f});
        ui->upgradeScreen->gameObject().AddComponent<Image>();
        closeButton = AddImage("CloseButton", *ui->upgradeScreen, {380.f, 480.f}, {120.f, 120.f}, 3)
                          ->gameObject()
                          .AddComponent<Button>();
        test.Create("Bungalow")->AddComponent<Bungalow>()->closeBtn = closeButton;
        return ui;
    }

    TestWorld test;
    ScriptedInputSource* input = nullptr;
    Button* closeButton = nullptr;

private:
    int _savedWidth = ScreenSize::Width();
    int _savedHeight = ScreenSize::Height();
};
