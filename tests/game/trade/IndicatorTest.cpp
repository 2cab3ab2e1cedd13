// The way back to the shop: the edge icon while the shop is off-screen and the arrow beside the player.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/hunting/Treasure.h"
#include "game/hunting/TreasurePoint.h"
#include "game/hunting/TutorialManager.h"
#include "game/trade/Arrow.h"
#include "game/trade/Backpack.h"
#include "game/trade/HomePoint.h"
#include "game/trade/IconNotify.h"
#include "game/trade/Shop.h"
#include "game/ui/GameUiFixture.h"
#include "game/ui/ScreenTools.h"

namespace {

// Runs HomePoint, IconNotify and Arrow together over a simulated camera and canvas. A test places
// a target by canvas position, steps frames so that HomePoint can decide, and then reads two
// things: the decision (IsIconVisible, IsArrowVisible), which changes first, and the active state
// of the object, which follows once its shrink has ended. The backpack, the tutorial and the
// shop's volume are the other inputs. Waits are part of the checks, since growing and shrinking
// take time.
constexpr Vector3 kArrowScale{0.1f};
// The mesh's rest place under the arrow. The bob moves it away from here, and a new show has to
// put it back exactly.
constexpr Vector3 kMeshPosition{0.f, 0.f, 16.f};

// A camera at the origin looking along +z over a 1080 x 1920 canvas, the shop's point placed by canvas position,
// the icon on the game screen, the arrow (beside the player, away from the view) and a backpack.
class IndicatorTest : public GameUiFixture {
protected:
    IndicatorTest() {
        ui = AddUIManager();
        camera = test.Create("Camera")->AddComponent<Camera>();
        ui->mainCamera = camera;
        GameObject* iconObject = test.Create("ShopIcon", &ui->gameScreen->transform());
        iconRect = iconObject->AddComponent<RectTransform>();
        icon = iconObject->AddComponent<IconNotify>();
        GameObject* arrowObject = test.Create("ShopArrow");
        // Behind the camera, which looks along +z, while PlaceAt puts its targets 10 units in
        // front of it.
        arrowObject->transform().SetPosition({0.f, 0.f, -50.f});
        arrowObject->transform().SetLocalScale(kArrowScale);
        auto* volume = arrowObject->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 5.f;
        mesh = test.Create("Mesh", &arrowObject->transform());
        mesh->transform().SetLocalPosition(kMeshPosition);
        arrow = arrowObject->AddComponent<Arrow>();
        arrow->mesh = mesh;
        shopPoint = test.Create("StoreTrigger");
        home = test.Create("ShopIndicator")->AddComponent<HomePoint>();
        // All links are set before the first frame runs, so HomePoint does not update half wired.
        home->icon = icon;
        home->arrow = arrow;
        home->shopPoint = shopPoint;
        backpack = test.Create("Backpack")->AddComponent<Backpack>();
        test.Frames(2);  // the bungalow sets the capacity
    }

    /// Puts `target` 10 units in front of the camera, where the canvas position `p` lies.
    void PlaceAt(GameObject& target, const Vector2& p) {
        // Canvas positions count from the centre, so {0, 0} is the middle of the view and x = 540
        // or y = 960 is an edge.
        target.transform().SetPosition(ScreenTools::CanvasToWorldPosition(*camera, p, *ui->mainCanvas, 10.f));
    }
    // Stays true while the arrow shrinks, so it can disagree with HomePoint::IsArrowVisible for a
    // short time after a hide.
    bool ArrowOut() const { return arrow->gameObject().ActiveSelf(); }
    // Asks IsFull instead of counting, because this fixture does not choose the capacity.
    void FillBackpack() {
        while (!backpack->IsFull()) backpack->AddItemToBackpack(*test.Create("Coin")->AddComponent<Treasure>());
    }
    /// The shop's volume laid over the arrow, as when the player reaches the shop.
    void ArrowReachesTheShop() {
        // Takes the arrow's position at the time of the call, and the overlap is noticed only in
        // later frames, so callers step the world afterwards.
        GameObject* store = test.Create("ShopVolume");
        store->SetTag(Shop::kStoreTriggerTag);
        store->transform().SetPosition(arrow->transform().Position());
        auto* volume = store->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        storeVolume = store;
    }

    UIManager* ui = nullptr;
    Camera* camera = nullptr;
    RectTransform* iconRect = nullptr;
    IconNotify* icon = nullptr;
    Arrow* arrow = nullptr;
    GameObject* mesh = nullptr;
    GameObject* shopPoint = nullptr;
    HomePoint* home = nullptr;
    Backpack* backpack = nullptr;
    GameObject* storeVolume = nullptr;
};

TEST_F(IndicatorTest, IconKeepsToTheEdgesWithARoomierTop) {
    struct Case {
        Vector2 shop;
        Vector2 icon;
    };
    // Half the canvas is 540 x 960. The icon stops 40 short of the left, right and bottom edges
    // (540 - 40 = 500, 960 - 40 = 920) but 160 short of the top (960 - 160 = 800). A coordinate
    // already inside its limits is kept: 200 and 100 pass through unchanged.
    const Case cases[] = {
        {{-3000.f, 3000.f}, {-500.f, 800.f}},
        {{200.f, -3000.f}, {200.f, -920.f}},
        {{3000.f, 100.f}, {500.f, 100.f}},
    };
    for (const Case& c : cases) {
        icon->UpdatePosition({1080.f, 1920.f}, c.shop);
        EXPECT_EQ(iconRect->anchoredPosition, c.icon) << c.shop.x << ", " << c.shop.y;
    }
}

TEST_F(IndicatorTest, IconShowsJustOffTheEdgeAndHidesJustInside) {
    EXPECT_FALSE(icon->gameObject().ActiveSelf()) << "hidden from the start";
    // One unit past the right edge at 540. Visibility is decided at the edge itself, while the
    // icon is held at 500, so the two limits must not be mixed up.
    PlaceAt(*shopPoint, {541.f, 0.f});
    test.Frame();
    EXPECT_TRUE(home->IsIconVisible());
    EXPECT_TRUE(icon->gameObject().ActiveSelf());
    EXPECT_NEAR(iconRect->anchoredPosition.x, 500.f, 1e-3f);
    // Long enough for the growth to finish. The scale is then compared exactly, so the animation
    // has to end on its target value.
    test.Seconds(0.3f);
    EXPECT_EQ(icon->transform().LocalScale(), Vector3{1.f});

    // One unit inside the edge, although still further out than the 500 at which the icon is held.
    PlaceAt(*shopPoint, {539.f, 0.f});
    test.Frame();
    EXPECT_FALSE(home->IsIconVisible());
    // The decision has changed within one frame, but the object stays active until its shrink is
    // over.
    test.Seconds(0.15f);
    EXPECT_FALSE(icon->gameObject().ActiveSelf()) << "shrunk away";
}

TEST_F(IndicatorTest, ArrowToTheShopShowsOnlyForAFullBackpackAndHidesOnlyAtTheShop) {
    // Left of the edge at -540, so the shop is off-screen from the start and only the room in the
    // backpack keeps the arrow away.
    PlaceAt(*shopPoint, {-2000.f, 0.f});
    test.Frames(3);
    EXPECT_FALSE(ArrowOut()) << "a backpack with room needs no way back";

    FillBackpack();
    test.Frame();
    EXPECT_TRUE(home->IsArrowVisible());
    EXPECT_TRUE(ArrowOut());
    test.Seconds(0.3f);
    EXPECT_EQ(arrow->transform().LocalScale(), kArrowScale);
    // Both vectors have length 1, so a dot product above 0.999 means the arrow points within about
    // 2.6 degrees of the shop.
    EXPECT_GT(glm::dot(arrow->transform().Forward(), Math::Normalized(shopPoint->transform().Position() -
                                                                      arrow->transform().Position())),
              0.999f);

    // Coming into view stops a new show but does not end one that is running. The arrow is put
    // away on touching the shop's volume.
    PlaceAt(*shopPoint, {0.f, 0.f});
    test.Frames(3);
    EXPECT_TRUE(ArrowOut()) << "the shop in view does not hide it";

    // Moved off-screen before the volumes meet, so both conditions for showing hold again as soon
    // as the touch hides the arrow.
    PlaceAt(*shopPoint, {-2000.f, 0.f});
    ArrowReachesTheShop();
    test.Frames(3);
    EXPECT_TRUE(home->IsArrowVisible()) << "still full, shop off-screen: shown again at once";
    EXPECT_TRUE(ArrowOut());
}

TEST_F(IndicatorTest, ArrowHidesAtTheShopVolume) {
    FillBackpack();
    PlaceAt(*shopPoint, {-2000.f, 0.f});
    // Lets the growth finish, so that the later hide starts from a fully grown arrow.
    test.Seconds(0.3f);
    ASSERT_TRUE(ArrowOut());
    PlaceAt(*shopPoint, {0.f, 0.f});  // on screen now, so it is not shown again
    ArrowReachesTheShop();
    test.Frames(3);
    EXPECT_FALSE(home->IsArrowVisible());
    // The flag has already dropped. This wait covers the shrink, after which the object is
    // inactive and its scale is exactly zero.
    test.Seconds(0.15f);
    EXPECT_FALSE(ArrowOut());
    EXPECT_EQ(arrow->transform().LocalScale(), Vector3{0.f});
}

TEST_F(IndicatorTest, DuringTheTutorialTheArrowLeadsToItsTargetAndIsShownOnce) {
    GameObject* pointObject = test.Create("TutorialPoint");
    auto* tutorial = test.Create("TutorialManager")->AddComponent<TutorialManager>();
    tutorial->point = pointObject->AddComponent<TreasurePoint>();
    test.Frames(3);
    tutorial->SetIsActive(true);
    // The shop is in view and the backpack has not been filled, so neither can bring the arrow
    // out. Only the tutorial target, far below the bottom edge at -960, can.
    PlaceAt(*shopPoint, {0.f, 0.f});
    PlaceAt(*pointObject, {0.f, -3000.f});
    // The target stays off-screen for all these frames. If each of them started the show again,
    // the growth would keep restarting and the scale would not reach its full value.
    test.Seconds(0.25f);
    ASSERT_TRUE(ArrowOut());
    EXPECT_EQ(arrow->transform().LocalScale(), kArrowScale) << "shown once: its growth has run to the end";
    EXPECT_GT(glm::dot(arrow->transform().Forward(), Math::Normalized(pointObject->transform().Position() -
                                                                      arrow->transform().Position())),
              0.999f);

    // Unlike the shop, a tutorial target hides the arrow just by being on screen, with no volume
    // touched.
    PlaceAt(*pointObject, {0.f, 0.f});
    test.Frame();
    EXPECT_FALSE(home->IsArrowVisible()) << "a tutorial target in view hides it";
}

TEST_F(IndicatorTest, ShowingDuringTheShrinkGrowsItBackWithoutPuttingItAway) {
    arrow->ShowArrow();
    test.Seconds(0.3f);
    arrow->HideArrow();
    // Shorter than the 0.15 s the other tests allow for a complete shrink, so the arrow is caught
    // halfway.
    test.Seconds(0.05f);
    ASSERT_NE(mesh->transform().LocalPosition(), kMeshPosition) << "stopped mid-bob";
    arrow->ShowArrow();
    EXPECT_EQ(mesh->transform().LocalPosition(), kMeshPosition) << "the bob starts again from its place";
    // Now 0.15 s have passed since HideArrow, by which time a shrink left running would have
    // deactivated the arrow. It is still out, so the second show has cancelled the first hide.
    test.Seconds(0.1f);
    EXPECT_TRUE(ArrowOut());
    test.Seconds(0.2f);
    EXPECT_EQ(arrow->transform().LocalScale(), kArrowScale);
    EXPECT_TRUE(ArrowOut());
}

}  // namespace
