#pragma once
// An ads manager in a small world over fresh recording services, on a device (development mode off).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/services/Services.h"
#include "game/monetisation/AdsManager.h"
#include "support/TestWorld.h"

class AdsTest : public ::testing::Test {
protected:
    /// Frames of this length add up exactly, so the timer lands on whole limits.
    static constexpr float kStep = 0.25f;

    AdsTest() {
        Services::ResetForTests();
        Application::SetDevelopmentMode(false);
        ads = test.Create("AdsManager")->AddComponent<AdsManager>();
        test.Frame(0.f);  // start
    }
    ~AdsTest() override {
        Application::SetDevelopmentMode(false);
        Services::ResetForTests();
    }

    static RecordingAdMediation& Mediation() { return dynamic_cast<RecordingAdMediation&>(Services::Ads()); }
    static RecordingAnalytics& Analytics() { return dynamic_cast<RecordingAnalytics&>(Services::Analytics()); }
    static int Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::ranges::count(calls, call));
    }

    /// Steps frames of kStep until the timer has reached `seconds`.
    void AdvanceTimerTo(float seconds) {
        while (ads->Timer() < seconds) test.Frame(kStep);
    }

    TestWorld test;
    AdsManager* ads = nullptr;
};
