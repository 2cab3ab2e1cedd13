#pragma once
// Frame time of the running world. Written by World::Step, read by everyone.

struct TimeState {
    float deltaTime = 0;           // scaled and capped
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1;
    float time = 0;                // scaled seconds since the world started
    float unscaledTime = 0;
    int frameCount = 0;
};

class Clock {
public:
    static float DeltaTime() { return State().deltaTime; }
    static float UnscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float FixedDeltaTime() { return State().fixedDeltaTime; }
    static float TimeScale() { return State().timeScale; }
    static void SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
    static float Now() { return State().time; }
    static float UnscaledNow() { return State().unscaledTime; }
    static int FrameCount() { return State().frameCount; }

    static TimeState& State();
};
