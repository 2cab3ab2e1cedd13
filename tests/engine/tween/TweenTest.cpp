/*
 * Checks how tweens advance, finish and die by stepping a small world frame by frame and then
 * reading the transform, the callback counters and the handles. A tween call returns a handle
 * whose setters are chained, and nothing moves until the world is stepped. Callbacks capture local
 * counters by reference, so a tween still running must not be stepped after its counter has gone
 * out of scope. Exact comparisons mark end values, which must be hit without rounding; values on
 * the way get a tolerance.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, CompletesInTheUpdateWhoseElapsedTimeReachesTheDuration) {
    struct Case {
        float duration;
        float frameTime;
        int frames;
    };
    // Sixty float steps of 1/60 or five of 0.1 need not add up to exactly the duration, yet
    // completion must fall in that very frame, neither one early nor one late. The zero duration
    // still waits for one update instead of completing on creation.
    for (const Case c : {Case{1.f, 1.f / 60.f, 60}, Case{0.5f, 0.1f, 5}, Case{1.f, 0.25f, 4}, Case{0.f, 0.1f, 1}}) {
        SetX(0.f);
        int completed = 0;
        Tweener tween = Tween::LocalMoveX(transform, 1.f, c.duration).OnComplete([&] { ++completed; });
        // Runs one frame fewer than the case names: 59 of 60 for the first case, none at all for
        // the zero duration.
        for (int i = 1; i < c.frames; ++i) test.Frame(c.frameTime);
        EXPECT_EQ(completed, 0) << c.duration << " s in frames of " << c.frameTime;
        EXPECT_TRUE(tween.IsActive());
        test.Frame(c.frameTime);
        EXPECT_EQ(completed, 1) << c.duration << " s in frames of " << c.frameTime;
        EXPECT_EQ(X(), 1.f);
        EXPECT_FALSE(tween.IsActive());
        // One more frame shows that a finished tween does not complete again.
        test.Frame(c.frameTime);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, StartValuesAreReadWhenTheTweenStarts) {
    // A delayed tween starts from where the first one ended.
    Tween::LocalMoveX(transform, 1.f, 0.5f).SetEase(Ease::Linear);
    // Both tweens are created while x is 0. The second runs from 1 to 3, so halfway through it x
    // is 2; had it taken its start on creation, x would be 1.5 there.
    Tween::LocalMoveX(transform, 3.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    test.Seconds(0.5f);
    EXPECT_NEAR(X(), 1.f, 1e-4f);
    test.Seconds(0.25f);
    EXPECT_NEAR(X(), 2.f, 1e-4f);
    test.Seconds(0.25f);
    EXPECT_EQ(X(), 3.f);
}

TEST_F(TweenTest, ATweenCreatedInACompletionCallbackStartsFromTheValueThen) {
    Tween::LocalMoveX(transform, 1.f, 0.5f).OnComplete([this] {
        // Created when x has just reached 1, so half of its 0.5 s brings x to 0.5.
        Tween::LocalMoveX(transform, 0.f, 0.5f).SetEase(Ease::Linear);
    });
    test.Seconds(0.5f);
    EXPECT_EQ(X(), 1.f);  // the new tween waits for the next update
    test.Seconds(0.25f);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    SetX(2.f);
    // The end value 1 is added to the start 2, giving 3 instead of 1.
    Tween::LocalMoveX(transform, 1.f, 0.5f).SetRelative();
    test.Seconds(0.5f);
    EXPECT_EQ(X(), 3.f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        float seconds;
        float expected;
    };
    // Scale runs from 1 to 2 in 0.5 s, twice. At 0.6 s the second loop is one fifth through:
    // Restart gives 1 + 0.2 = 1.2, Yoyo gives 2 - 0.2 = 1.8. At 1 s Restart rests at 2 and Yoyo is
    // back at 1.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.5f}, {LoopType::Restart, 0.6f, 1.2f}, {LoopType::Restart, 1.f, 2.f},
        {LoopType::Yoyo, 0.25f, 1.5f},    {LoopType::Yoyo, 0.6f, 1.8f},    {LoopType::Yoyo, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        // The tween takes its start from the current scale, so what the previous case left behind
        // must be undone.
        transform.SetLocalScale(Vector3{1.f});
        int completed = 0;
        Tween::ScaleX(transform, 2.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completed; });
        test.Seconds(c.seconds);
        EXPECT_NEAR(transform.LocalScale().x, c.expected, 1e-4f) << static_cast<int>(c.type) << " at " << c.seconds;
        EXPECT_EQ(completed, c.seconds >= 1.f ? 1 : 0);
        // Cases that stop at 0.25 s or 0.6 s leave a running tween whose callback refers to this
        // iteration's counter; it must go before the counter does.
        Tween::KillAll();
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingUntilKilledWithCompletingAtTheEndOfItsLoop) {
    int completed = 0;
    Tweener pulse = Tween::Scale(transform, 2.f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(
        [&] { ++completed; });
    // 10.25 s is twenty whole loops and half of the next, which runs forwards, so the scale is
    // 1.5.
    test.Frames(615);  // 10.25 s
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_NEAR(transform.LocalScale().y, 1.5f, 1e-3f);
    test.Frames(30);  // 10.75 s: on the way back
    EXPECT_NEAR(transform.LocalScale().y, 1.5f, 1e-3f);
    // The loop in progress runs from 2 back to 1, so completing lands on 1 and not on the tween's
    // end value 2. An endless tween runs its completion callback only through such a kill here.
    pulse.Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.LocalScale(), Vector3{1.f});
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    int completed = 0;
    Tweener stopped = Tween::LocalMoveX(transform, 1.f, 1.f).OnComplete([&] { ++completed; });
    test.Seconds(0.5f);
    // The default ease is in use, so the value is recorded instead of being worked out.
    const float reached = X();
    stopped.Kill();
    test.Seconds(1.f);
    EXPECT_EQ(X(), reached);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(stopped.IsActive());

    Tweener finished = Tween::LocalMoveX(transform, 5.f, 1.f).SetDelay(2.f).OnComplete([&] { ++completed; });
    // No frame has run and the 2 s delay is still ahead, yet completing jumps to the end value and
    // runs the callback at once.
    finished.Kill(true);
    EXPECT_EQ(X(), 5.f);
    EXPECT_EQ(completed, 1);
    // The handle is already dead, so a second completion must not count.
    finished.Kill(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    GameObject* other = test.Create("Other");
    int completed = 0;
    Tweener move = Tween::LocalMoveX(transform, 1.f, 1.f).OnComplete([&] { ++completed; });
    Tweener scale = Tween::Scale(transform, 3.f, 1.f).OnComplete([&] { ++completed; });
    Tweener untouched = Tween::LocalMoveX(other->transform(), 1.f, 1.f);
    auto sequence = Tween::Sequence();
    sequence.Append(Tween::LocalMoveY(other->transform(), 1.f, 1.f));
    // This part has not begun when the kill comes, because the part before it takes 1 s; it still
    // ties the whole sequence to the target.
    sequence.Append(Tween::LocalMoveY(transform, 1.f, 1.f));
    test.Frame();

    Tween::Kill(transform, true);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(sequence.IsActive());  // it has a part on the target
    // The two direct tweens account for both completions; the sequence has no callback that
    // counts.
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(transform.LocalScale(), Vector3{3.f});
    EXPECT_TRUE(untouched.IsPlaying());

    Tween::KillAll();
    EXPECT_FALSE(untouched.IsActive());
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensWithoutCallbacks) {
    int updates = 0;
    int completed = 0;
    Tweener move = Tween::Move(transform, Vector3{1.f}, 1.f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completed;
    });
    auto sequence = Tween::Sequence();
    sequence.Append(Tween::Scale(transform, 2.f, 0.5f));
    sequence.OnComplete([&] { ++completed; });
    test.Frame();
    Destroy(object);
    test.Frame();  // the object is removed at the end of this frame
    // Taken after the frame of the destruction, since the tween may still have been updated during
    // it.
    const int updatesBefore = updates;
    test.Seconds(1.f);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    // Asking for completion through the handle of a tween that died with its target must not bring
    // the callback back.
    move.Kill(true);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ALinkedOwnerKillsTheTweenWhenDestroyed) {
    GameObject* owner = test.Create("Owner");
    int completed = 0;
    // A delayed call moves no target, so only the link can end it; without the link it would fire
    // halfway through the second run below.
    Tween::Delay(0.5f, [&] { ++completed; }).SetLink(*owner);
    Destroy(owner);
    test.Seconds(1.f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TweensOfInactiveObjectsKeepRunning) {
    object->SetActive(false);
    Tween::LocalMoveX(transform, 1.f, 0.5f);
    test.Seconds(0.5f);
    EXPECT_EQ(X(), 1.f);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    // Declared before the tween is made so that the callback can capture it by reference; it is
    // assigned before the first update reads it.
    Tweener self;
    int completed = 0;
    self = Tween::LocalMoveX(transform, 1.f, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        if (X() >= 0.5f) self.Kill();
    });
    self.OnComplete([&] { ++completed; });
    test.Seconds(1.f);
    // The kill comes in the first update at or past 0.5, and one frame of 1/60 s moves x by about
    // 0.017, which the tolerance covers.
    EXPECT_NEAR(X(), 0.5f, 0.02f);
    EXPECT_EQ(completed, 0);

    // Completing from inside its own update runs the completion callback once.
    self = Tween::LocalMoveX(transform, 3.f, 1.f).OnUpdate([&] { self.Kill(true); }).OnComplete([&] {
        ++completed;
        // Completing again from within the completion callback must not call it a second time.
        self.Kill(true);
    });
    test.Frame();
    EXPECT_EQ(X(), 3.f);
    EXPECT_EQ(completed, 1);

    // A part kills its sequence.
    auto sequence = Tween::Sequence();
    // The kill does not ask for completion, so y stays at 1, the second part never runs and the
    // sequence's own callback is skipped.
    sequence.Append(Tween::LocalMoveY(transform, 1.f, 0.1f).OnComplete([&] { sequence.Kill(); }));
    sequence.Append(Tween::LocalMoveY(transform, 5.f, 0.1f));
    sequence.OnComplete([&] { ++completed; });
    test.Seconds(0.5f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(transform.LocalPosition().y, 1.f);
    EXPECT_EQ(completed, 1);

    // A callback completes every tween.
    Tween::Delay(0.05f, [] { Tween::KillAll(true); });
    // After 0.1 s this tween would be a tenth through; z is already 2 because the delayed call
    // completed it, raising the count from 1 to 2.
    Tweener other = Tween::LocalMoveZ(transform, 2.f, 1.f).OnComplete([&] { ++completed; });
    test.Seconds(0.1f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(transform.LocalPosition().z, 2.f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, DelayedCallsFollowTheTimeScaleUnlessUnscaled) {
    bool scaledFired = false;
    bool unscaledFired = false;
    Tween::Delay(0.5f, [&] { scaledFired = true; });
    Tween::Delay(0.5f, [&] { unscaledFired = true; }).SetUnscaled();
    Clock::SetTimeScale(0.f);
    test.Seconds(1.f);
    EXPECT_FALSE(scaledFired);
    EXPECT_TRUE(unscaledFired);
    Clock::SetTimeScale(1.f);
    // No scaled time passed during the stopped second, so the whole 0.5 s of the scaled delay was
    // still to come.
    test.Seconds(0.5f);
    EXPECT_TRUE(scaledFired);
}

TEST_F(TweenTest, AStaleHandleLeavesTheTweenInItsSlotAlone) {
    Tweener old = Tween::LocalMoveX(transform, 1.f, 0.1f);
    test.Seconds(0.2f);
    Tweener current = Tween::LocalMoveX(transform, 2.f, 1.f);  // reuses the freed slot
    old.Kill();
    // Setters on a dead handle must be ignored as well, not applied to the slot's new tween.
    old.SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(current.IsPlaying());
    test.Seconds(1.f);
    EXPECT_EQ(X(), 2.f);
}

TEST_F(TweenTest, PausedTweensHoldTheirValue) {
    Tweener tween = Tween::LocalMoveX(transform, 1.f, 1.f);
    test.Seconds(0.5f);
    tween.Pause();
    const float held = X();
    test.Seconds(1.f);
    EXPECT_EQ(X(), held);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // Half of the duration was left at the pause and the paused second does not count, so this
    // finishes the move exactly.
    test.Seconds(0.5f);
    EXPECT_EQ(X(), 1.f);
}

}  // namespace
