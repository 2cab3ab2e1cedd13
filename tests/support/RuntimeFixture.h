#pragma once
// The real runtime, headless, on a save of the test's own, stepped frame by frame in the test's process.
#include <gtest/gtest.h>

#include <memory>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/services/Services.h"
#include "support/RunSandscan.h"

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::ResetForTests();
        options.headless = true;
        options.frames = 1000;
        options.dataDir = data.Path();
    }
    void Start() { runtime = std::make_unique<Runtime>(options); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->Frame(0);
    }

    TempDir data;
    Options options;
    std::unique_ptr<Runtime> runtime;
};
