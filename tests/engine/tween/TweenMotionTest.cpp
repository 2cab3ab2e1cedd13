/*
 * Covers motion built from several parts or following a computed curve: sequences, paths, jumps,
 * shakes and rotations. Most tests start a tween on the fixture's transform, step time frame by
 * frame and record extremes or sample positions along the way, then check the final value exactly.
 * Linear easing is set where intermediate values matter, so that elapsed time maps directly to
 * progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/CatmullRom.h"
#include "TweenFixture.h"

namespace {

class TweenSequenceTest : public TweenFixture {};

// The timeline is x from 0 to 0.5 seconds, scale from 0 to 0.25 alongside it, and y from 0.5 to 1.
// The samples at 0.25, 0.75 and 1 second fall inside or at the end of these parts.
TEST_F(TweenSequenceTest, AppendPlaysAfterAndJoinPlaysAlongside) {
    int completed = 0;
    auto sequence = Tween::Sequence();
    sequence.Append(Tween::LocalMoveX(transform, 1.f, 0.5f).SetEase(Ease::Linear));
    sequence.Join(Tween::ScaleX(transform, 2.f, 0.25f).SetEase(Ease::Linear));
    sequence.Append(Tween::LocalMoveY(transform, 1.f, 0.5f).SetEase(Ease::Linear));
    sequence.OnComplete([&] { ++completed; });

    test.Seconds(0.25f);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_EQ(transform.LocalScale().x, 2.f);
    EXPECT_EQ(transform.LocalPosition().y, 0.f);
    // With y moved to 5 beforehand, the last part runs from 5 to 1 and stands at 3 halfway
    // through. Had it read its start on creation, it would stand at 0.5.
    transform.SetLocalPosition({X(), 5.f, 0.f});  // the last part reads its start when reached
    test.Seconds(0.5f);
    EXPECT_EQ(X(), 1.f);
    EXPECT_NEAR(transform.LocalPosition().y, 3.f, 1e-3f);
    EXPECT_EQ(completed, 0);
    test.Seconds(0.25f);
    EXPECT_EQ(transform.LocalPosition().y, 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence.IsActive());
}

// The first part is stopped midway and the second before it began, so x must freeze where it was,
// y must remain 0 and no completion may be reported.
TEST_F(TweenSequenceTest, KillingASequenceKillsItsParts) {
    int completed = 0;
    auto sequence = Tween::Sequence();
    Tweener first = Tween::LocalMoveX(transform, 1.f, 0.5f).OnComplete([&] { ++completed; });
    Tweener second = Tween::LocalMoveY(transform, 1.f, 0.5f);
    sequence.Append(first).Append(second);
    test.Seconds(0.25f);
    EXPECT_TRUE(first.IsPlaying());
    sequence.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    const float reached = X();
    test.Seconds(1.f);
    EXPECT_EQ(X(), reached);
    EXPECT_EQ(transform.LocalPosition().y, 0.f);
    EXPECT_EQ(completed, 0);
}

// No frame runs before the kill, so both parts go from untouched to finished in one call. Their
// callbacks come in playing order, with the sequence's own last.
TEST_F(TweenSequenceTest, KillingWithCompletingRunsEveryPartToItsEnd) {
    std::vector<std::string> calls;
    auto sequence = Tween::Sequence();
    sequence.Append(Tween::LocalMoveX(transform, 1.f, 0.5f).OnComplete([&] { calls.push_back("x"); }));
    sequence.Append(Tween::LocalMoveY(transform, 2.f, 0.5f).OnComplete([&] { calls.push_back("y"); }));
    sequence.OnComplete([&] { calls.push_back("sequence"); });
    sequence.Kill(true);
    EXPECT_EQ(transform.LocalPosition(), (Vector3{1.f, 2.f, 0.f}));
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "y", "sequence"}));
}

class TweenMotionTest : public TweenFixture {};

TEST_F(TweenMotionTest, APathPassesThroughItsPointsWithoutTurning) {
    const std::vector<Vector3> points{{2.f, 1.f, 0.f}, {3.f, 0.f, 2.f}, {0.f, 2.f, 4.f}};
    Tween::LocalPath(transform, points, 1.f).SetEase(Ease::Linear);
    // Keeps the closest approach to each point over the whole run, because the time at which the
    // curve passes a point is not known in advance. Steps of 0.001 seconds keep the samples dense
    // enough for the 0.01 tolerance.
    std::vector<float> nearest(points.size(), 1e9f);
    for (int frame = 0; frame < 1000; ++frame) {
        test.Frame(0.001f);
        for (size_t i = 0; i < points.size(); ++i) {
            nearest[i] = std::min(nearest[i], Math::Distance(transform.LocalPosition(), points[i]));
        }
    }
    for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.01f) << "point " << i;
    EXPECT_EQ(transform.LocalPosition(), points.back());
    // Following the path moves the transform but must leave its rotation alone.
    EXPECT_EQ(transform.LocalRotation(), Math::Identity);
}

TEST(TweenCatmullRomTest, WalksAtConstantSpeedAlongACurve) {
    const CatmullRomPath path({{0.f, 0.f, 0.f}, {1.f, 0.f, 1.f}, {2.f, 0.f, 0.f}}, 20);
    EXPECT_EQ(path.PointAt(0.f), (Vector3{0.f, 0.f, 0.f}));
    EXPECT_NEAR(Math::Distance(path.PointAt(0.5f), {1.f, 0.f, 1.f}), 0.f, 1e-3f);  // symmetric: the middle point
    EXPECT_EQ(path.PointAt(1.f), (Vector3{2.f, 0.f, 0.f}));
    EXPECT_GT(path.Length(), 2.f * std::sqrt(2.f));  // curves outwards, longer than the straight legs
    float shortest = 1e9f;
    float longest = 0.f;
    for (int i = 0; i < 10; ++i) {
        // Equal steps of the parameter should cover nearly equal distances, so the longest and
        // shortest of the ten may differ by less than 2 percent.
        const float step = Math::Distance(path.PointAt(i / 10.f), path.PointAt((i + 1) / 10.f));
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_LT(longest - shortest, 0.02f * longest);
}

TEST_F(TweenMotionTest, AJumpPeaksAtItsPowerAboveTheLine) {
    struct Case {
        int jumps;
        bool snapping;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}}) {
        // The jump starts from the current position, so each case needs the previous landing point
        // cleared.
        transform.SetLocalPosition(Vector3{0.f});
        Tween::LocalJump(transform, {4.f, 0.f, 0.f}, 2.f, c.jumps, 1.f, c.snapping).SetEase(Ease::Linear);
        float apex = 0.f;
        float halfway = -1.f;
        bool whole = true;
        for (int frame = 1; frame <= 100; ++frame) {
            test.Frame(0.01f);
            const Vector3 p = transform.LocalPosition();
            apex = std::max(apex, p.y);
            // At the middle frame a single jump is at its peak of 2, while two jumps are touching
            // the line between them, at 0.
            if (frame == 50) halfway = p.y;
            // Stays true only if x and y were whole numbers on each frame; this must hold with
            // snapping and must fail without it, since x otherwise passes through fractions.
            whole = whole && p.x == std::round(p.x) && p.y == std::round(p.y);
        }
        EXPECT_NEAR(apex, 2.f, 1e-3f) << c.jumps << " jumps";
        EXPECT_NEAR(halfway, c.jumps == 1 ? 2.f : 0.f, 1e-3f) << c.jumps << " jumps";
        EXPECT_EQ(whole, c.snapping);
        EXPECT_EQ(transform.LocalPosition(), (Vector3{4.f, 0.f, 0.f}));
    }
}

TEST_F(TweenMotionTest, AShakeFadesOutAndReturnsToItsStart) {
    // A fixed seed makes the random directions repeatable, which the thresholds below depend on.
    Random::InitState(7);
    Vector2 position{10.f, 20.f};
    const Vector2 start = position;
    // This form works through a getter and a setter, so a plain local variable can be shaken
    // without any component.
    Tween::Shake(nullptr, nullptr, [&] { return position; }, [&](Vector2 v) { position = v; }, 1.f, 50.f, 10, 90.f,
                 false, true)
        .SetEase(Ease::Linear);
    float early = 0.f;
    float late = 0.f;
    for (int frame = 1; frame <= 100; ++frame) {
        test.Frame(0.01f);
        const float offset = glm::length(position - start);
        // The strength of 50 is the limit for the offset's length, not for each axis separately.
        EXPECT_LE(offset, 50.f + 1e-3f);
        // The largest offset of the first 30 frames is compared with that of the last 30, as
        // single frames may lie near the start by chance.
        if (frame <= 30) early = std::max(early, offset);
        if (frame > 70) late = std::max(late, offset);
    }
    EXPECT_GT(early, 35.f);
    EXPECT_LT(late, 0.5f * early);
    EXPECT_EQ(position, start);
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so halfway the rotation is the
// identity. Interpolating the angles as numbers would pass through 180 instead.
TEST_F(TweenMotionTest, RotationsTurnTheShortestWay) {
    transform.SetLocalRotation(Math::Euler(0.f, 350.f, 0.f));
    Tween::LocalRotate(transform, Vector3{0.f, 10.f, 0.f}, 1.f).SetEase(Ease::Linear);
    test.Seconds(0.5f);
    EXPECT_LT(Math::Angle(transform.LocalRotation(), Math::Identity), 0.1f);
    test.Seconds(0.5f);
    EXPECT_LT(Math::Angle(transform.LocalRotation(), Math::Euler(0.f, 10.f, 0.f)), 0.01f);
}

}  // namespace
