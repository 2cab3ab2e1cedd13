/*
 * Gives each reveal test a fresh world and the shortcuts to drive it. The constructor sets the
 * process-wide state, builds the UI before the overlay that is wired to its canvases, and ends
 * with one frame that runs the start steps; the destructor resets services, development mode and
 * screen size. In a test, Reveal sends a treasure through the manager to the overlay, the world
 * moves time on, and small accessors read what the overlay did to the scene.
 */
#pragma once
// The reveal overlay in a small world built in code: a UI manager with a game screen and an inactive overlay
// canvas, an overlay camera, a backpack with its counter icon, a treasure catalogue, an ads manager over
// recording services, and the overlay wired to all of them, with an opened chest on its stage.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/ScreenSize.h"
#include "engine/render/Camera.h"
#include "engine/services/Services.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasureManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/reveal/ChestOpening.h"
#include "game/reveal/OverlayHandler.h"
#include "game/reveal/StarParticles.h"
#include "game/trade/Backpack.h"
#include "game/ui/UIManager.h"
#include "support/TestWorld.h"

// Builds a template whose function fills in the object made from it. The values are captured by
// copy because the function runs at a later spawn, when the arguments are gone. With an empty
// visibleName the overlay falls back to the template's name.
inline Template TreasureTemplate(const std::string& name, int price, const std::string& visibleName,
                                 bool isChest = false) {
    return Template{name, [price, visibleName, isChest](GameObject& root, const nlohmann::json&) {
                        auto* treasure = root.AddComponent<Treasure>();
                        treasure->price = price;
                        treasure->visibleName = visibleName;
                        treasure->isChest = isChest;
                        treasure->model = root.GetWorld().CreateObject("Model", &root.transform());
                    }};
}

// The raw pointers among the members refer to objects in the world held by `test`; they own
// nothing and must not be used once that world has destroyed the object.
class RevealTest : public ::testing::Test {
protected:
    static constexpr Color kBackdropColor{0.05f, 0.1f, 0.2f, 0.9f};
    static constexpr Color kRingColor{1.f, 1.f, 1.f, 0.8f};

    RevealTest() {
        // Tests compare whole call lists and counts, so each has to begin with services that hold
        // no earlier calls.
        Services::ResetForTests();
        Application::SetDevelopmentMode(false);
        PlayerPrefs::Install(nullptr);
        // Fixes the pixels in which the flight test compares screen points.
        ScreenSize::SetSize(1080, 1920);
        TweenManager::Install(test.world());
        BuildUi();
        backpack = test.Create("Backpack")->AddComponent<Backpack>();
        backpack->capacity = 10;
        BuildCatalogue();
        ads = test.Create("AdsManager")->AddComponent<AdsManager>();
        BuildOverlay();
        // The fields are wired after AddComponent, so this is the first frame in which the overlay
        // can use them. Tests rely on it having run: the backdrop, for one, must be clear before
        // the first reveal.
        test.Frame();  // creation and start steps
    }
    ~RevealTest() override {
        Application::SetDevelopmentMode(false);
        Services::ResetForTests();
        ScreenSize::SetSize(_savedWidth, _savedHeight);
    }

    // A cast to a reference throws std::bad_cast if another kind of service is installed, so a
    // wrong setup fails at once instead of yielding null.
    static RecordingAdMediation& Mediation() { return dynamic_cast<RecordingAdMediation&>(Services::Ads()); }
    static RecordingHaptics& Haptics() { return dynamic_cast<RecordingHaptics&>(Services::Haptics()); }

    /// A treasure made by the catalogue, which hands it to the overlay.
    Treasure* Reveal(const Template& prefab) { return manager->SpawnTreasure(Vector3{5.f, 0.f, 5.f}, &prefab); }

    // ActiveInHierarchy, because the button can be hidden by itself, by the chest view taking the
    // place of its panel, or by the inactive canvas.
    bool ClaimShown() const { return overlay->claimButton->gameObject().ActiveInHierarchy(); }
    bool OverlayCanvasShown() const { return ui->overlayCanvas->gameObject().ActiveSelf(); }
    bool GameScreenShown() const { return ui->gameScreen->gameObject().ActiveSelf(); }
    // Its local scale is the progress of the scale-in, from 0 to 1.
    Transform& Anchor() const { return overlay->treasurePoint->transform(); }
    Image& Backdrop() const { return *overlay->panel; }
    Image& Ring(size_t index) const { return *overlay->rounds[index]; }

    // The object name and the visible name differ, so a test can tell which of the two is shown.
    const Template can = TreasureTemplate("Can", 3, "Soda Can");
    const Template nameless = TreasureTemplate("Bottle", 4, "");
    // The price of 50 must not reach the screen: a chest shows question marks.
    const Template chest = TreasureTemplate("Chest", 50, "Secret Chest", true);
    const Template ruby = TreasureTemplate("Ruby", 70, "Giant Ruby");

    TestWorld test;
    UIManager* ui = nullptr;
    Camera* overlayCamera = nullptr;
    Backpack* backpack = nullptr;
    TreasureManager* manager = nullptr;
    AdsManager* ads = nullptr;
    OverlayHandler* overlay = nullptr;

private:
    // A null parent makes a root object. The position is relative to the anchors, which a caller
    // may still move afterwards.
    RectTransform* AddRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        auto* rect = test.Create(name, parent)->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }
    RectTransform* AddCanvas(const std::string& name, int sortOrder) {
        RectTransform* rect = AddRect(name, nullptr, {0.f, 0.f}, {0.f, 0.f});
        rect->gameObject().AddComponent<Canvas>()->sortOrder = sortOrder;
        return rect;
    }
    // Anchors at opposite corners of the parent, with no extra size, make the panel cover the
    // parent whatever its size.
    RectTransform* AddPanel(const std::string& name, Transform& parent) {
        RectTransform* rect = AddRect(name, &parent, {0.f, 0.f}, {0.f, 0.f});
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 1.f};
        return rect;
    }
    // The buttons share one place on the screen, which does no harm here as the tests call Press
    // and do not click by position.
    Button* AddButton(const std::string& name, Transform& parent) {
        RectTransform* rect = AddRect(name, &parent, {0.f, -700.f}, {500.f, 160.f});
        rect->gameObject().AddComponent<Image>();
        return rect->gameObject().AddComponent<Button>();
    }

    void BuildUi() {
        RectTransform* main = AddCanvas("MainCanvas", 0);
        RectTransform* overlayCanvas = AddCanvas("OverlayCanvas", 10);
        // Hidden, as it is between reveals; a reveal shows it and hides the game screen.
        overlayCanvas->gameObject().SetActive(false);
        ui = test.Create("UIManager")->AddComponent<UIManager>();
        ui->mainCanvas = main;
        ui->overlayCanvas = overlayCanvas;
        ui->gameScreen = AddPanel("GameScreen", main->transform());
        GameObject* cameraObject = test.Create("OverlayCamera");
        // Far below the spot where Reveal spawns treasures. The stage stands at the same height, 3
        // units further along z, so the shown treasure is viewed apart from the game world.
        cameraObject->transform().SetPosition({0.f, -500.f, 0.f});
        overlayCamera = cameraObject->AddComponent<Camera>();
        overlayCamera->fieldOfView = 30.f;
        overlayCamera->drawOverUserInterface = true;
        ui->overlayCamera = overlayCamera;
    }

    // One template per kind makes the drawn treasure certain. The queue has two entries, so the
    // position alternates between 0 and 1.
    void BuildCatalogue() {
        manager = test.Create("TreasureManager")->AddComponent<TreasureManager>();
        manager->trash = {can};
        manager->expencive = {ruby};
        manager->secretChest = {chest};
        manager->treasureQueue = {TreasureType::Trash, TreasureType::SecretChest};
    }

    void BuildOverlay() {
        Transform& canvas = ui->overlayCanvas->transform();
        // A root object of its own: under the overlay canvas it would be switched off together
        // with it.
        GameObject* object = test.Create("OverlayHandler");
        overlay = object->AddComponent<OverlayHandler>();
        overlay->panel = AddPanel("Backdrop", canvas)->gameObject().AddComponent<Image>();
        // The fade takes its target from this colour, so it has to be set before the overlay's
        // first frame, after which the alpha reads 0.
        overlay->panel->color = kBackdropColor;
        overlay->clockwiseSun = &AddRect("SunCW", &canvas, {0.f, 120.f}, {1200.f, 1200.f})->gameObject();
        overlay->counterClockwiseSun = &AddRect("SunCCW", &canvas, {0.f, 120.f}, {900.f, 900.f})->gameObject();
        for (int i = 0; i < 2; ++i) {
            auto* ring = AddRect("Ring" + std::to_string(i), &canvas, {0.f, 120.f}, {600.f, 600.f})
                             ->gameObject()
                             .AddComponent<Image>();
            ring->color = kRingColor;
            // Scales of 0.5 and 1.5 put the two rings at different points of their growth from 0.5
            // to 2.
            ring->transform().SetLocalScale(Vector3{0.5f + static_cast<float>(i)});
            overlay->rounds.emplace_back(ring);
        }
        overlay->starParticle = AddRect("Stars", &canvas, {0.f, 120.f}, {800.f, 800.f})
                                    ->gameObject()
                                    .AddComponent<StarParticles>();
        overlay->header = AddRect("Header", &canvas, {0.f, -330.f}, {900.f, 120.f})->gameObject().AddComponent<Text>();
        overlay->price = AddRect("Price", &canvas, {0.f, -450.f}, {900.f, 120.f})->gameObject().AddComponent<Text>();
        RectTransform* defaultView = AddPanel("DefaultView", canvas);
        RectTransform* chestView = AddPanel("ChestView", canvas);
        overlay->defaultViewPanel = &defaultView->gameObject();
        overlay->chestViewPanel = &chestView->gameObject();
        // Under the default view, so a chest on show hides it without any call on the button.
        overlay->claimButton = AddButton("ClaimButton", defaultView->transform());
        overlay->openChestButton = AddButton("OpenChestButton", chestView->transform());
        overlay->loseChestButton = AddButton("LoseChestButton", chestView->transform());
        // The backpack counter at the top left of the game screen.
        RectTransform* icon = AddRect("BackpackIcon", &ui->gameScreen->transform(), {0.f, 0.f}, {84.f, 84.f});
        // With y running upwards, (0, 1) is the parent's top left corner, and the position below
        // is 100 to the right of it and 100 down.
        icon->anchorMin = icon->anchorMax = {0.f, 1.f};
        icon->anchoredPosition = {100.f, -100.f};
        overlay->backpackIcon = icon->gameObject().AddComponent<Image>();
        GameObject* stage = test.Create("Stage");
        stage->transform().SetPosition({0.f, -500.f, 3.f});
        GameObject* anchor = test.Create("Anchor", &stage->transform());
        // Nothing on the anchor can be seen until a reveal scales it up.
        anchor->transform().SetLocalScale(Vector3{0.f});
        overlay->treasurePoint = anchor;
        // A sibling of the anchor, not its child: the anchor restarts from scale 0 for the reward
        // just when the opened chest has to keep the old chest's size.
        GameObject* opened = test.Create("OpenedChest", &stage->transform());
        overlay->chestOpening = opened->AddComponent<ChestOpening>();
        // As a child of the chest, the hinge has a local rotation that gives the lid's opening
        // angle whichever way the chest is turned.
        overlay->chestOpening->lid = test.Create("Hinge", &opened->transform());
        opened->SetActive(false);
    }

    // Members are initialised before the constructor's body runs, so these two hold the size from
    // before SetSize.
    int _savedWidth = ScreenSize::Width();
    int _savedHeight = ScreenSize::Height();
};
