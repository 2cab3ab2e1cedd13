/*
 * Checks which graphics lie under a screen point, whether a pointer is over the interface, and
 * when buttons click. Touches are queued on a scripted input source and take effect when a frame
 * is run, after which the tests read the event system, the button state or the click counters. The
 * raycast tests query the event system directly and compare whole lists of names, so both the
 * members and their order count. The button fixture builds on the event fixture and shares its
 * world, source and canvas helpers.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {

// The screen is 1080 x 1920 and the canvases match it at scale 1: canvas (0, 0) is screen (540, 960).
class EventSystemTest : public EngineUiFixture {
protected:
    Image* AddImage(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        return AddRect(name, parent, position, size)->gameObject().AddComponent<Image>();
    }

    // Keeps the order RaycastAll returns, topmost first, so a comparison also checks the drawing
    // order.
    std::vector<std::string> HitNames(Vector2 screenPoint) const {
        std::vector<std::string> names;
        for (const Graphic* graphic : events.RaycastAll(screenPoint)) names.push_back(graphic->gameObject().Name());
        return names;
    }

    // The base fixture's world is built before these members, so it is there to install into.
    EventSystem& events = EventSystem::Install(test.world());
    // The current input system is used without a null check, so one has to be installed by the
    // time the fixture is built.
    ScriptedInputSource& source = InputSystem::Current()->SetSource<ScriptedInputSource>();
};

TEST_F(EventSystemTest, RaycastFindsShownTargetsTopmostFirst) {
    using Names = std::vector<std::string>;
    const Vector2 centre(540, 960);
    Canvas* popup = AddCanvas("Popup", 1);  // created first, drawn last by its sort order
    AddImage("Dialog", popup, {0, 0}, {100, 100});
    Canvas* main = AddCanvas("Main");
    AddImage("Back", main, {0, 0}, {1080, 1920});
    Image* front = AddImage("Front", main, {0, 0}, {200, 200});
    // The label covers the centre too, but it is no raycast target and so must be missing from the
    // list below.
    AddRect("Label", front, {0, 0}, {100, 50})->gameObject().AddComponent<Text>()->raycastTarget = false;
    Image* icon = AddImage("Icon", front, {0, 0}, {50, 50});

    // The popup's sort order 1 beats Main's 0; within Main a child comes before its parent, and a
    // later sibling before an earlier one.
    EXPECT_EQ(HitNames(centre), (Names{"Dialog", "Icon", "Front", "Back"}));
    // Screen (1, 1) is canvas (-539, -959), which only the full-screen Back reaches.
    EXPECT_EQ(HitNames({1, 1}), Names{"Back"});
    // One pixel outside the screen hits nothing.
    EXPECT_EQ(HitNames({-1, 1}), Names{});

    auto* group = front->gameObject().AddComponent<CanvasGroup>();
    // The group starts disabled so that it has no influence on the cases before its own.
    group->SetEnabled(false);
    struct Case {
        const char* change;
        // Called with true to make the change and with false to undo it, so every case starts from
        // the same tree.
        std::function<void(bool)> apply;
        Names hits;
    };
    const Case cases[] = {
        {"popup canvas disabled", [&](bool on) { popup->SetEnabled(!on); }, {"Icon", "Front", "Back"}},
        {"popup sorted below", [&](bool on) { popup->sortOrder = on ? -1 : 1; }, {"Icon", "Front", "Back", "Dialog"}},
        {"icon object inactive", [&](bool on) { icon->gameObject().SetActive(!on); }, {"Dialog", "Front", "Back"}},
        {"front image disabled", [&](bool on) { front->SetEnabled(!on); }, {"Dialog", "Icon", "Back"}},
        {"front not a target", [&](bool on) { front->raycastTarget = !on; }, {"Dialog", "Icon", "Back"}},
        {"front group lets rays through",
         [&](bool on) {
             // Stays false after the undo; disabling the group is enough to cancel it. While
             // enabled, the group hides Front and its child Icon alike.
             group->blocksRaycasts = false;
             group->SetEnabled(on);
         },
         {"Dialog", "Back"}},
    };
    for (const Case& c : cases) {
        c.apply(true);
        EXPECT_EQ(HitNames(centre), c.hits) << c.change;
        c.apply(false);
    }
}

// The canvases keep what they collected from their trees; every kind of change to a tree must show at once.
TEST_F(EventSystemTest, RaycastFollowsChangesToTheTree) {
    using Names = std::vector<std::string>;
    const Vector2 centre(540, 960);
    Canvas* main = AddCanvas("Main");
    Image* back = AddImage("Back", main, {0, 0}, {400, 400});
    Image* front = AddImage("Front", main, {0, 0}, {200, 200});
    RectTransform* panel = AddRect("Panel", main, {0, 0}, {300, 300});
    // This canvas sits inside Main's tree, so disabling it must take its images out of the hits
    // while Main's own images stay.
    auto* nested = panel->gameObject().AddComponent<Canvas>();
    Image* inPanel = AddImage("InPanel", panel, {0, 0}, {100, 100});
    Canvas* other = AddCanvas("Other", -1);
    // This first query also lets the canvases collect their graphics, so the changes below are
    // tested against kept data.
    EXPECT_EQ(HitNames(centre), (Names{"InPanel", "Front", "Back"}));

    struct Case {
        const char* change;
        std::function<void()> apply;
        Names hits;
    };
    // The changes add up: each expected list includes the effect of all earlier cases, so the
    // order of the cases matters. Back, for instance, goes last once it moves to Other, whose sort
    // order is -1, and it still covers the centre there because its local position is kept.
    const Case cases[] = {
        {"front moved below back", [&] { front->transform().SetAsFirstSibling(); }, {"InPanel", "Back", "Front"}},
        {"nested canvas disabled", [&] { nested->SetEnabled(false); }, {"Back", "Front"}},
        {"nested canvas enabled", [&] { nested->SetEnabled(true); }, {"InPanel", "Back", "Front"}},
        {"image added on top", [&] { AddImage("Top", main, {0, 0}, {50, 50}); }, {"Top", "InPanel", "Back", "Front"}},
        {"back moved to the canvas below",
         [&] { back->transform().SetParent(&other->transform(), false); },
         {"Top", "InPanel", "Front", "Back"}},
        {"image of the panel destroyed", [&] { test.world().Destroy(inPanel); }, {"Top", "Front", "Back"}},
        {"front's object destroyed", [&] { test.world().Destroy(&front->gameObject()); }, {"Top", "Back"}},
    };
    for (const Case& c : cases) {
        c.apply();
        // Destruction takes effect in the course of a frame, so one is run before the query.
        test.Frame();
        EXPECT_EQ(HitNames(centre), c.hits) << c.change;
    }
}

TEST_F(EventSystemTest, PointerOverTestsTheTouchOrTheMouse) {
    Canvas* canvas = AddCanvas("Canvas");
    AddImage("Button", canvas, {0, 0}, {200, 200});
    EXPECT_FALSE(events.IsPointerOverGameObject());
    source.TouchMove(540, 960);  // the mouse hovers, no finger down
    test.Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    // Index 0 stands for a finger, and none is down while the mouse hovers.
    EXPECT_FALSE(events.IsPointerOverGameObject(0));

    // The button covers screen x 440 to 640 and y 860 to 1060, so (100, 100) misses it and (600,
    // 1000) further down hits it.
    source.TouchDown(100, 100);
    test.Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject());
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    source.TouchMove(600, 1000);
    test.Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    // Only one finger was put down, so index 1 has no touch to test.
    EXPECT_FALSE(events.IsPointerOverGameObject(1));
}

class ButtonTest : public EventSystemTest {
protected:
    // Two buttons side by side; A's icon, a child graphic, takes A's pointer.
    ButtonTest() {
        Canvas* canvas = AddCanvas("Canvas");
        a = AddButton("A", canvas, {-200, 0}, clicksA);
        b = AddButton("B", canvas, {200, 0}, clicksB);
        // The icon is centred on A and lies under kOnA, so the presses on A in these tests hit the
        // child first and must reach the button above it in the tree.
        AddImage("IconA", a, {0, 0}, {50, 50});
    }

    // The click handler keeps a reference to `clicks`, so the counter must live as long as clicks
    // can arrive; the fixture's members do.
    Button* AddButton(const std::string& name, Canvas* canvas, Vector2 position, int& clicks) {
        Image* image = AddImage(name, canvas, position, {200, 200});
        auto* button = image->gameObject().AddComponent<Button>();
        button->onClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }

    // Button centres in screen pixels: canvas x -200 is 540 - 200 = 340, and 200 is 740. kOffBoth
    // is level with neither, as the buttons span y 860 to 1060.
    static constexpr Vector2 kOnA{340, 960};
    static constexpr Vector2 kOnB{740, 960};
    static constexpr Vector2 kOffBoth{540, 400};
    Button* a;
    Button* b;
    int clicksA = 0;
    int clicksB = 0;
};

TEST_F(ButtonTest, ClickNeedsDownAndUpOnTheSameInteractableButton) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // down at the first point, moved through the rest, then up
        bool interactable;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"down and up on A", {kOnA}, true, 1, 0},
        {"down on A, up on B", {kOnA, kOnB}, true, 0, 0},
        {"off A and back before the release", {kOnA, kOffBoth, kOnA}, true, 1, 0},
        {"down beside, up on A", {kOffBoth, kOnA}, true, 0, 0},
        {"down and up on A, not interactable", {kOnA}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicksA = clicksB = 0;
        a->interactable = c.interactable;
        // The first point is read unconditionally, so a path needs at least one.
        source.TouchDown(c.path[0].x, c.path[0].y);
        test.Frame();
        for (size_t i = 1; i < c.path.size(); ++i) {
            source.TouchMove(c.path[i].x, c.path[i].y);
            test.Frame();
        }
        EXPECT_EQ(clicksA, 0) << "no click before the release";
        source.TouchUp();
        test.Frame();
        EXPECT_EQ(clicksA, c.clicksA);
        EXPECT_EQ(clicksB, c.clicksB);
        // An idle frame separates this release from the press of the next case.
        test.Frame();
    }
}

TEST_F(ButtonTest, TapWithinOneFrameClicks) {
    source.TouchDown(kOnB.x, kOnB.y);
    // Press and release are both queued before any frame runs; they must not cancel each other
    // out.
    source.TouchUp();
    test.Frames(2);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ButtonTest, PressedWhileTheFingerHoldsItAndIsOverIt) {
    source.TouchDown(kOnA.x, kOnA.y);
    test.Frame();
    EXPECT_TRUE(a->IsPressed());
    EXPECT_FALSE(b->IsPressed());
    source.TouchMove(kOnB.x, kOnB.y);
    test.Frame();
    // The finger has left A, so A no longer shows as pressed, and B does not take over a press
    // that began elsewhere.
    EXPECT_FALSE(a->IsPressed());
    EXPECT_FALSE(b->IsPressed());
    source.TouchMove(kOnA.x, kOnA.y);
    test.Frame();
    // The finger was never lifted, so returning to A presses it again.
    EXPECT_TRUE(a->IsPressed());
    source.TouchUp();
    test.Frame();
    EXPECT_FALSE(a->IsPressed());

    a->interactable = false;
    source.TouchDown(kOnA.x, kOnA.y);
    test.Frame();
    EXPECT_FALSE(a->IsPressed());
}

TEST_F(ButtonTest, PressIgnoredUnlessActiveEnabledAndInteractable) {
    // The group goes on the canvas object, A's parent, so it acts on the button from above.
    auto* group = a->gameObject().transform().Parent()->gameObject().AddComponent<CanvasGroup>();
    struct Case {
        const char* name;
        // True sets up the condition and false restores a button that can be pressed.
        std::function<void(bool)> apply;
        bool clicks;
    };
    const Case cases[] = {
        {"interactable", [](bool) {}, true},
        {"not interactable", [&](bool on) { a->interactable = !on; }, false},
        {"component disabled", [&](bool on) { a->SetEnabled(!on); }, false},
        {"object inactive", [&](bool on) { a->gameObject().SetActive(!on); }, false},
        {"locked by a group above", [&](bool on) { group->interactable = !on; }, false},
        {"locked by a disabled group", [&](bool on) {
             // The group forbids interaction but is itself disabled, so its setting must not count
             // and the press goes through.
             group->interactable = !on;
             group->SetEnabled(!on);
         }, true},
    };
    for (const Case& c : cases) {
        clicksA = 0;
        c.apply(true);
        // Press reports whether it clicked, which has to agree with what the subscriber counted.
        EXPECT_EQ(a->Press(), c.clicks) << c.name;
        EXPECT_EQ(clicksA, c.clicks ? 1 : 0) << c.name;
        c.apply(false);
    }
}

}  // namespace
