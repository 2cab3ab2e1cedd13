/*
 * Holds the pause as one flag that Pause and Resume flip, each returning early when nothing would
 * change. Start ties the buttons to these methods and to the settings and keeps the subscription
 * tokens, which OnDestroy uses to unsubscribe. Both do so only for the claimed instance.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameAudio.h"
#include "game/core/GameSettings.h"

namespace {

// Leaves `token` as it was when the button is not set, so a menu may lack some of its buttons.
void Listen(const Handle<Button>& button, uint64_t& token, std::function<void()> callback) {
    if (Button* b = button.Get()) token = b->onClick.Subscribe(std::move(callback));
}

void Unlisten(const Handle<Button>& button, uint64_t token) {
    if (Button* b = button.Get()) b->onClick.Unsubscribe(token);
}

}  // namespace

void PauseMenu::Awake() { Singleton<PauseMenu>::Claim(_instance, *this); }

void PauseMenu::Start() {
    // Another menu in the scene would otherwise play the click sound a second time for each click.
    if (_instance != this) return;
    _clickToken = Button::OnAnyClick.Subscribe([] { GameAudio::Play("Click"); });
    Listen(settingsButton, _settingsToken, [this] { Pause(); });
    Listen(resumeButton, _resumeToken, [this] { Resume(); });
    Listen(soundToggle, _soundToken, [this] {
        GameSettings::SetSound(!GameSettings::Sound());
        RefreshLabels();
    });
    Listen(vibrationToggle, _vibrationToken, [this] {
        GameSettings::SetVibration(!GameSettings::Vibration());
        RefreshLabels();
    });
    // Pause may have been called before Start, so the panel follows the flag instead of simply
    // being hidden.
    if (GameObject* shown = panel.Get()) shown->SetActive(_paused);
    RefreshLabels();
}

void PauseMenu::OnDestroy() {
    if (_instance == this) {
        Button::OnAnyClick.Unsubscribe(_clickToken);
        Unlisten(settingsButton, _settingsToken);
        Unlisten(resumeButton, _resumeToken);
        Unlisten(soundToggle, _soundToken);
        Unlisten(vibrationToggle, _vibrationToken);
        // A scene left while paused must not leave time standing still.
        if (_paused) Resume();
    }
    // Comes last because the test above still needs _instance to point at this menu.
    Singleton<PauseMenu>::Release(_instance, *this);
}

void PauseMenu::Update() {
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetPadButtonDown(PadButton::Start)) {
        _paused ? Resume() : Pause();
    }
}

void PauseMenu::Pause() {
    // A second Pause would store the scale 0 set by the first, and Resume would then leave time
    // standing still. With the guard, a game running at 0.5 goes on at 0.5.
    if (_paused) return;
    _paused = true;
    _savedTimeScale = Clock::TimeScale();
    Clock::SetTimeScale(0);
    GameAudio::SetPaused(true);
    if (GameObject* shown = panel.Get()) shown->SetActive(true);
    RefreshLabels();
}

void PauseMenu::Resume() {
    if (!_paused) return;
    _paused = false;
    Clock::SetTimeScale(_savedTimeScale);
    GameAudio::SetPaused(false);
    if (GameObject* shown = panel.Get()) shown->SetActive(false);
}

void PauseMenu::OnFocusChanged(bool focused) {
    if (!focused) Pause();
}

void PauseMenu::RefreshLabels() {
    if (Text* text = soundText.Get()) text->text = GameSettings::Sound() ? "Sound: On" : "Sound: Off";
    if (Text* text = vibrationText.Get()) text->text = GameSettings::Vibration() ? "Vibration: On" : "Vibration: Off";
}
