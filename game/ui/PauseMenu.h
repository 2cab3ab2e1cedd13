#pragma once
// The pause and its panel: the settings (sound, vibration) and Resume. The gear button, Escape, P, the
// gamepad's Start or the window losing focus pause: time stands still, the sounds playing hold, and whatever
// screen was up (a reveal, the upgrade screen) stays as it was under the panel. Every button click clicks.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Notification.h"

class Button;
class Text;

class PauseMenu : public Component {
public:
    static PauseMenu* Instance() { return _instance; }

    Handle<Button> settingsButton;
    Handle<GameObject> panel;
    Handle<Button> soundToggle;
    Handle<Button> vibrationToggle;
    Handle<Button> resumeButton;
    Handle<Text> soundText;       // optional labels of the toggles
    Handle<Text> vibrationText;

    bool IsPaused() const { return _paused; }
    void Pause();
    void Resume();
    /// The window's focus: losing it pauses; getting it back leaves the panel up for the player.
    void OnFocusChanged(bool focused);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshLabels();

    static inline PauseMenu* _instance = nullptr;

    bool _paused = false;
    float _savedTimeScale = 1;
    uint64_t _clickToken = 0;
    uint64_t _settingsToken = 0, _soundToken = 0, _vibrationToken = 0, _resumeToken = 0;
};
