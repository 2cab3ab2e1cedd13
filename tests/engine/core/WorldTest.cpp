/*
 * Checks the rules by which a World runs its objects: the order of component callbacks,
 * activation, deferred destruction, transforms, routines, scene loads and templates. Small
 * components write down what the world calls on them, either as text in one shared log or as
 * counters of their own, and the tests step frames and compare. Many checks depend on whether
 * something happens inside a call or only in the next frame, so where test.Frame() stands is part
 * of what is tested. The file also covers notifications, singletons and the random number ranges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Notification.h"
#include "engine/core/Singleton.h"
#include "engine/core/Template.h"

#include <nlohmann/json.hpp>
#include "support/TestWorld.h"

namespace {

// Shared by all recorders, because the order between components on different objects is what the
// tests compare. It outlives each test, so the fixture empties it first.
std::vector<std::string> g_log;

// Writes its label and the callback's name for each step of its life, so "a.Start" in the log
// tells both who ran and what.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}

protected:
    void Awake() override { g_log.push_back(_label + ".Awake"); }
    void OnEnable() override { g_log.push_back(_label + ".OnEnable"); }
    void Start() override { g_log.push_back(_label + ".Start"); }
    void Update() override { g_log.push_back(_label + ".Update"); }
    void LateUpdate() override { g_log.push_back(_label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(_label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(_label + ".OnDestroy"); }

private:
    std::string _label;
};

class WorldTest : public ::testing::Test {
protected:
    // Runs before each test body and removes what recorders of an earlier test may have written,
    // including during the end of their world.
    void SetUp() override { g_log.clear(); }
    TestWorld test;
};

TEST_F(WorldTest, StepsRunInDocumentedOrder) {
    GameObject* a = test.Create("A");
    a->AddComponent<Recorder>("a");
    GameObject* b = test.Create("B");
    b->AddComponent<Recorder>("b");
    test.Frame();
    // Awake and OnEnable come in pairs for each component, while Start, Update and LateUpdate each
    // go through all components before the next step begins. A component may thus count on every
    // Start of this frame being done when its Update runs.
    const std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                            "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    // Destroy only marks the object: it still takes part in Update and LateUpdate of the next
    // frame, and its OnDisable and OnDestroy come after them.
    test.world().Destroy(a);
    test.Frame();
    const std::vector<std::string> second{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                          "a.OnDestroy"};
    EXPECT_EQ(g_log, second);
}

TEST_F(WorldTest, ComponentsStartedLateKeepTheirPlaceInTheStepOrder) {
    GameObject* pooled = test.Create("Pooled");
    // Switched off before the component is added, so not even its Awake has run when the log is
    // cleared.
    pooled->SetActive(false);
    pooled->AddComponent<Recorder>("pooled");
    GameObject* switched = test.Create("Switched");
    switched->AddComponent<Recorder>("switched")->SetEnabled(false);
    test.Create("Live")->AddComponent<Recorder>("live");
    test.Frames(3);
    g_log.clear();
    // Woken in the reverse of the order they were made in. Only this makes the two rules
    // distinguishable: Start follows the waking, Update and LateUpdate follow the making.
    switched->GetComponent<Recorder>()->SetEnabled(true);
    pooled->SetActive(true);
    test.Frame();
    // Start in the order they were woken; the steps in the order they were made.
    const std::vector<std::string> expected{
        "switched.OnEnable", "pooled.Awake",      "pooled.OnEnable",   "switched.Start",
        "pooled.Start",      "pooled.Update",     "switched.Update",   "live.Update",
        "pooled.LateUpdate", "switched.LateUpdate", "live.LateUpdate"};
    EXPECT_EQ(g_log, expected);
}

}  // namespace

namespace {

// Keeps its counts per component, for tests that ask how often something happened and not in which
// order.
class Counter : public Component {
public:
    int updates = 0;
    int enables = 0;
    int disables = 0;
    int destroys = 0;

protected:
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
};

class Ticker : public Component {
public:
    // All routines of one ticker add to this list, so it shows the order in which they resumed.
    std::vector<int> frames;
    // Has no end of its own; it runs until its object stops it. Each wait begins in the frame in
    // which the previous one ended, so the ticks stay an equal number of frames apart.
    Routine EveryTenthOfASecond() {
        for (;;) {
            co_await WaitSeconds(0.1f);
            frames.push_back(Clock::FrameCount());
        }
    }
    Routine OneFrameLater() {
        co_await NextFrame();
        frames.push_back(Clock::FrameCount());
    }
    // Waits in real time, so a time scale of 0 does not hold it back as it would the scaled wait
    // above.
    Routine Realtime(float seconds) {
        co_await WaitSecondsRealtime(seconds);
        frames.push_back(Clock::FrameCount());
    }
};

TEST_F(WorldTest, DeactivationDisablesChildrenAndHidesThemFromUpdates) {
    GameObject* parent = test.Create("Parent");
    GameObject* child = test.Create("Child", &parent->transform());
    auto* counter = child->AddComponent<Counter>();
    test.Frame();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Only the parent was switched off. The child keeps its own setting, which is why it comes
    // back by itself when the parent does.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(counter->disables, 1);
    test.Frames(3);
    EXPECT_EQ(counter->updates, 1);
    parent->SetActive(true);
    // The second OnEnable, after the one at the start, runs inside SetActive; no frame has passed
    // since the call. The same holds for the OnDisable counted above.
    EXPECT_EQ(counter->enables, 2);
    test.Frame();
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(WorldTest, InactiveObjectIsCreatedWhenFirstActivated) {
    GameObject* object = test.Create();
    object->SetActive(false);
    object->AddComponent<Recorder>("r");
    test.Frames(2);
    // An object that has not been active gets no callbacks at all, not even Awake.
    EXPECT_TRUE(g_log.empty());
    object->SetActive(true);
    // Both callbacks run within SetActive(true), but Start waits for the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    test.Frame();
    EXPECT_EQ(g_log[2], "r.Start");
}

TEST_F(WorldTest, DestructionIsDeferredAndEmptiesHandles) {
    GameObject* parent = test.Create("Parent");
    GameObject* child = test.Create("Child", &parent->transform());
    auto* counter = child->AddComponent<Counter>();
    // Handles are needed because the raw pointers are no longer valid after the second frame; a
    // handle turns false once its target is gone.
    Handle<GameObject> parentHandle(parent);
    Handle<Counter> counterHandle(counter);
    test.Frame();
    test.world().Destroy(parent);
    // Destroy has been called, but the object exists until the end of the frame, so the handle is
    // still true and the pointer may still be used.
    EXPECT_TRUE(parentHandle);
    EXPECT_TRUE(parent->IsDestroyPending());
    test.Frame();
    EXPECT_FALSE(parentHandle);
    // The counter sat on the child, which was not destroyed by name: it went together with its
    // parent.
    EXPECT_FALSE(counterHandle);
    EXPECT_EQ(test.world().Find("Child"), nullptr);
}

// World placement is kept between reads: each kind of change up the chain must show in the next read.
TEST_F(WorldTest, WorldPlacementFollowsEveryChangeUpTheChain) {
    GameObject* top = test.Create("Top");
    GameObject* middle = test.Create("Middle", &top->transform());
    GameObject* leaf = test.Create("Leaf", &middle->transform());
    Transform& at = leaf->transform();
    at.SetLocalPosition({0, 0, 1});
    // The reads between the changes matter. Each one leaves a stored placement behind, which the
    // next change further up must make invalid, or the old value would be returned.
    EXPECT_EQ(at.Position(), Vector3(0, 0, 1));
    top->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(at.Position(), Vector3(5, 0, 1));
    middle->transform().SetLocalScale(Vector3{3.f});
    // The leaf stands 1 along z below the middle, so scale 3 moves it to z = 3, while the top's
    // offset of 5 is not scaled.
    EXPECT_EQ(at.Position(), Vector3(5, 0, 3));
    top->transform().SetLocalRotation(Math::Euler(0, 90, 0));
    // A quarter turn about y takes the 3 along z to x, giving 5 + 3 = 8. The turn brings rounding,
    // hence the tolerance where the other checks are exact.
    EXPECT_NEAR(glm::distance(at.Position(), Vector3(8, 0, 0)), 0.f, 1e-5f);
    GameObject* other = test.Create("Other");
    other->transform().SetLocalPosition({0, 7, 0});
    // With false the local values stay: the middle keeps its scale 3 but loses the offset and turn
    // of its old parent, so the leaf lands at 7 + 0 in y and 3 in z.
    middle->transform().SetParent(&other->transform(), false);
    EXPECT_EQ(at.Position(), Vector3(0, 7, 3));
    EXPECT_EQ(at.LocalToWorldMatrix(), other->transform().LocalMatrix() * middle->transform().LocalMatrix() *
                                           at.LocalMatrix());
}

TEST_F(WorldTest, ReparentingKeepsWorldPlacementOrLocal) {
    GameObject* parent = test.Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Math::Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vector3{2.f});
    GameObject* kept = test.Create("Kept");
    kept->transform().SetPosition({1, 2, 3});
    // With true the world placement stays and the local values are worked out anew. Under a parent
    // of scale 2 the local scale must become one half for the total to remain 1.
    kept->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::distance(kept->transform().Position(), Vector3(1, 2, 3)), 0.f, 1e-4f);
    EXPECT_NEAR(kept->transform().LossyScale().x, 1.f, 1e-5f);

    GameObject* local = test.Create("Local");
    local->transform().SetLocalPosition({0, 0, 1});
    local->transform().SetParent(&parent->transform(), false);
    // Local (0,0,1) under a parent turned +90 about y and scaled 2 lands at +2 on x.
    EXPECT_NEAR(glm::distance(local->transform().Position(), Vector3(12, 0, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(local->transform().Forward(), Vector3(1, 0, 0)), 0.f, 1e-4f);

    // The object stands at (12, 0, 0), so a target at (12, 0, -5) lies straight along -z, and the
    // turn of the parent must be taken out of the local rotation.
    local->transform().LookAt(Vector3{12, 0, -5});
    EXPECT_NEAR(glm::distance(local->transform().Forward(), Vector3(0, 0, -1)), 0.f, 1e-4f);
}

TEST_F(WorldTest, RoutinesWaitScaledFramesAndStopWithTheirObject) {
    GameObject* object = test.Create();
    auto* ticker = object->AddComponent<Ticker>();
    test.Frame();  // frame 1
    ticker->StartCoroutine(ticker->EveryTenthOfASecond());
    // Started after the other routine, yet first in the list: it resumes in frame 2, while the
    // first wait lasts until frame 7.
    ticker->StartCoroutine(ticker->OneFrameLater());
    test.Frames(12);
    // 0.1 s is six frames of 1/60 s: the wait started in frame 1 ends in frame 7, then frame 13.
    EXPECT_EQ(ticker->frames, (std::vector<int>{2, 7, 13}));
    // Switching off ends the routines for good; switching on does not bring them back. Without
    // that, the next 12 frames would add ticks in frames 19 and 25.
    object->SetActive(false);
    object->SetActive(true);
    test.Frames(12);
    EXPECT_EQ(ticker->frames.size(), 3u);
    EXPECT_EQ(test.world().RoutineCount(), 0u);
}

TEST_F(WorldTest, RealtimeWaitIgnoresTimeScale) {
    GameObject* object = test.Create();
    auto* ticker = object->AddComponent<Ticker>();
    test.Frame();
    Clock::SetTimeScale(0);
    ticker->StartCoroutine(ticker->Realtime(0.05f));
    test.Frames(3);
    // 0.05 s are three frames of 1/60 s, so the wait begun in frame 1 ends in frame 4 although
    // scaled time stands still.
    EXPECT_EQ(ticker->frames, (std::vector<int>{4}));
    EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.f);
}

TEST_F(WorldTest, NotificationChangesDuringARaiseApplyFromTheNextRaise) {
    Notification<int> notification;
    std::vector<std::string> calls;
    // Declared before the first subscription because that callback refers to it; the real token is
    // assigned further down, before anything is raised.
    Notification<int>::Token second = 0;
    Notification<int>::Token first = notification.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        notification.Unsubscribe(second);
        notification.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = notification.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    notification.Raise(1);
    // The first callback adds another listener on each raise, so it has to go before the second
    // one to leave a single "late" call.
    notification.Unsubscribe(first);
    notification.Raise(2);
    // During the first raise the removed listener is still called and the new one is not yet. The
    // second raise finds only the new one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "late2"}));
}

class Unique : public Component {
public:
    // Static, so it lives longer than any world; OnDestroy has to clear it, or it would point to a
    // component that is gone.
    static inline Unique* instance = nullptr;

protected:
    void Awake() override { Singleton<Unique>::Claim(instance, *this); }
    void OnDestroy() override { Singleton<Unique>::Release(instance, *this); }
};

TEST_F(WorldTest, SecondSingletonDestroysItsOwnObject) {
    GameObject* first = test.Create("First");
    auto* kept = first->AddComponent<Unique>();
    GameObject* second = test.Create("Second");
    second->AddComponent<Unique>();
    // One frame is enough for the second claim to fail and for the deferred destruction of its
    // whole object to finish.
    test.Frame();
    EXPECT_EQ(Unique::instance, kept);
    EXPECT_EQ(test.world().Find("Second"), nullptr);
    test.world().Destroy(first);
    test.Frame();
    EXPECT_EQ(Unique::instance, nullptr);
}

TEST_F(WorldTest, SceneLoadReplacesAllButSurvivingObjects) {
    // Registering only stores the function that builds the scene; the objects are made when it is
    // loaded. Scenes are numbered from 0 in the order of registration.
    test.world().RegisterScene("Boot", [](World& w) {
        GameObject* keeper = w.CreateObject("Keeper");
        keeper->AddComponent<Recorder>("keeper");
        w.DontDestroyOnLoad(keeper);
        w.CreateObject("BootOnly")->AddComponent<Recorder>("bootOnly");
    });
    test.world().RegisterScene("Game", [](World& w) { w.CreateObject("GameOnly")->AddComponent<Recorder>("game"); });
    test.world().LoadSceneImmediately("Boot");
    EXPECT_EQ(test.world().ActiveSceneIndex(), 0);
    test.Frame();
    g_log.clear();
    EXPECT_TRUE(test.world().LoadScene("Game"));
    // An unknown name is refused with false and must not disturb the load already requested, since
    // Game is expected to be active after the frame.
    EXPECT_FALSE(test.world().LoadScene("Nowhere"));
    test.Frame();
    EXPECT_EQ(test.world().ActiveSceneName(), "Game");
    EXPECT_NE(test.world().Find("Keeper"), nullptr);
    EXPECT_EQ(test.world().Find("BootOnly"), nullptr);
    EXPECT_NE(test.world().Find("GameOnly"), nullptr);
    // The load happens at the end of the frame: the new scene is created there, and starts next frame.
    const std::vector<std::string> tail(g_log.end() - 4, g_log.end());
    // Only the last four entries are compared, as the log begins with the frame's normal updates.
    // The old scene is taken down completely before the new one is built, and the keeper has no
    // entry among them because it survives.
    EXPECT_EQ(tail, (std::vector<std::string>{"bootOnly.OnDisable", "bootOnly.OnDestroy", "game.Awake", "game.OnEnable"}));
}

TEST_F(WorldTest, InstantiateBuildsANamedCopyAndCreatesItAtOnce) {
    // The function builds the contents on a root object it is given and reads its settings from
    // the data stored with the template, here the tag "Loot".
    const Template crate{"Crate", [](GameObject& root, const nlohmann::json& data) {
                             root.SetTag(data.value("tag", ""));
                             root.AddComponent<Recorder>("crate");
                             root.GetWorld().CreateObject("Lid", &root.transform());
                         },
                         {{"tag", "Loot"}}};
    GameObject* copy = test.world().Instantiate(crate, {1, 0, 2}, Math::Identity);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
    EXPECT_EQ(copy->Tag(), "Loot");
    EXPECT_NE(copy->transform().Find("Lid"), nullptr);
    // No frame has been stepped: Awake and OnEnable run before Instantiate returns, so the caller
    // gets a copy that is ready to use.
    EXPECT_EQ(g_log, (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
    EXPECT_EQ(copy->transform().Position(), Vector3(1, 0, 2));
}

TEST(RandomTest, RangesStayInsideTheirDocumentedBounds) {
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = Random::Range(3, 6);
        // Whole numbers exclude the upper bound, so this range gives 3, 4 or 5. The float version
        // below may return its upper bound.
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        sawMin |= n == 3;
        const float f = Random::Range(-1.f, 2.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 2.f);
        ASSERT_LE(Math::SqrMagnitude(Random::InsideUnitSphere()), 1.f);
    }
    // Over 2000 draws from three values the lowest must turn up; this guards against a range that
    // wrongly leaves out its lower bound.
    EXPECT_TRUE(sawMin);
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The same seed must give the same first draw, which is what makes random behaviour
    // repeatable.
    Random::InitState(7);
    const int a = Random::Range(0, 1000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

}  // namespace
