/*
 * Holds the one installed instance of each outside service in function-local statics. Each is
 * created on first use, so code running during static initialisation can already reach it.
 */
#include "engine/services/Services.h"

std::unique_ptr<IAdMediation>& Services::AdsSlot() {
    static std::unique_ptr<IAdMediation> slot = std::make_unique<RecordingAdMediation>();
    return slot;
}

std::unique_ptr<IAnalytics>& Services::AnalyticsSlot() {
    static std::unique_ptr<IAnalytics> slot = std::make_unique<RecordingAnalytics>();
    return slot;
}

std::unique_ptr<ISocialNetwork>& Services::SocialSlot() {
    static std::unique_ptr<ISocialNetwork> slot = std::make_unique<RecordingSocialNetwork>();
    return slot;
}

std::unique_ptr<IHaptics>& Services::HapticsSlot() {
    static std::unique_ptr<IHaptics> slot = std::make_unique<RecordingHaptics>();
    return slot;
}

bool& Services::HapticsEnabledSlot() {
    static bool enabled = true;
    return enabled;
}

// Keeps no state, so plays made while vibration is off are neither counted nor replayed later. A
// caller that stores the reference from Haptics() will not follow later switching.
IHaptics& Services::MutedHaptics() {
    struct Muted : IHaptics {
        void Play(HapticPreset) override {}
    };
    static Muted muted;
    return muted;
}

// Destroys the previous services, so references obtained earlier must not be used afterwards. The
// vibration switch is separate from the services and is reset on its own.
void Services::ResetForTests() {
    HapticsEnabledSlot() = true;
    Install(std::make_unique<RecordingAdMediation>());
    Install(std::make_unique<RecordingAnalytics>());
    Install(std::make_unique<RecordingSocialNetwork>());
    Install(std::make_unique<RecordingHaptics>());
}
