#pragma once
// What the windowed front end measures about itself and its renderer, for the state dump.
#include "engine/core/World.h"

struct FrontEndStats : Subsystem {
    /// Seconds from process start to the first presented frame, and to the first that shows the game scene
    /// (0 until it has been shown).
    float firstFrameSeconds = 0;
    float firstGameFrameSeconds = 0;
    /// Frames presented and their mean frame time, over the whole run.
    int framesPresented = 0;
    float meanFrameSeconds = 0;
    /// The renderer's figures of the last frame: draw calls, triangles and its smoothed frame time.
    int drawCalls = 0;
    int triangles = 0;
    float frameTime = 0;
};
