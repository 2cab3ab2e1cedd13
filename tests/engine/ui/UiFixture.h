#pragma once
// A canvas world for user-interface tests: a screen size that is restored afterwards and rectangle builders.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ScreenSize.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

class EngineUiFixture : public ::testing::Test {
protected:
    ~EngineUiFixture() override { ScreenSize::SetSize(_savedWidth, _savedHeight); }

    Canvas* AddCanvas(const std::string& name, int sortOrder = 0) {
        GameObject* object = test.Create(name);
        object->AddComponent<RectTransform>();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }

    /// A rectangle of a fixed size centred on its anchor point.
    RectTransform* AddRect(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
        GameObject* object = test.Create(name, &parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }

    TestWorld test;

private:
    int _savedWidth = ScreenSize::Width();
    int _savedHeight = ScreenSize::Height();
};
