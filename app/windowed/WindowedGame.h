#pragma once
#include <chrono>

#include "app/Options.h"

/// The game in a window: the same runtime as the headless runner, drawn and fed by live input.
int RunWindowed(const Options& options, std::chrono::steady_clock::time_point processStart);
