#pragma once
// The look of the desktop's stand-in ads: a dark full-screen card with a badge, a title and, for a rewarded
// video, a countdown over a progress bar; an interstitial has a close button in the top-right corner.
#include "engine/platform/simulated/SimulatedAdMediation.h"

/// The object name of an interstitial's close button, for scripts (`click AdCloseButton`).
inline constexpr const char* kAdCloseButtonName = "AdCloseButton";

AdCardLook BuildAdCard(GameObject& root, bool rewarded);
