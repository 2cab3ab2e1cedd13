/*
 * Gives tween tests a world with a tween manager installed and one object to move; the members are
 * built in declaration order, so the world must stay first.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/TestWorld.h"

class TweenFixture : public ::testing::Test {
protected:
    float X() const { return transform.LocalPosition().x; }
    void SetX(float x) { transform.SetLocalPosition({x, transform.LocalPosition().y, transform.LocalPosition().z}); }

    TestWorld test;
    TweenManager& tweens = TweenManager::Install(test.world());
    GameObject* object = test.Create("Target");
    Transform& transform = object->transform();
};
