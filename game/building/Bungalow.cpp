#include "game/building/Bungalow.h"

#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

void Bungalow::Awake() { Singleton<Bungalow>::Claim(_instance, *this); }

void Bungalow::OnDestroy() {
    if (closeBtn) closeBtn->onClick.Unsubscribe(_closeToken);
    Singleton<Bungalow>::Release(_instance, *this);
}

void Bungalow::Start() {
    if (closeBtn) _closeToken = closeBtn->onClick.Subscribe([this] { CloseBungalow(); });
}

void Bungalow::CloseBungalow() {
    if (UIManager* ui = UIManager::Instance()) ui->ToggleOverlay(false, true);
    OnCloseBungalow.Raise(false);
}
