#pragma once
#include "app/Options.h"

/// The game in a window: the same runtime as the headless runner, drawn and fed by live input.
int RunWindowed(const Options& options);
