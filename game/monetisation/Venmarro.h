#pragma once
// The publisher start-up layer: brings up analytics, ad mediation and the social network, then signals
// the game through OnInitialized one frame later.
#include <functional>

#include "engine/core/Component.h"

namespace VenmarroSDK {

class Venmarro : public Component {
public:
    /// One assigned callback (a later assignment replaces an earlier one), invoked once per start.
    static inline std::function<void()> OnInitialized;

    Routine Initialize();
    void InitAnalytics();
    void InitMediation();
    /// Forwarded from the app when it is paused (minimised, focus lost) or resumed.
    void OnApplicationPause(bool paused);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace VenmarroSDK
