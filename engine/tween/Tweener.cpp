/*
 * Forwards calls on a handle to its record in the current manager and does nothing once that
 * record is gone. Setters change the handle's own record, even for a part, while pausing, killing
 * and the state queries climb to the top-level sequence.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

Tweener& Tweener::SetEase(Ease ease) {
    if (auto* record = TweenManager::Resolve(*this)) record->ease = ease;
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    if (auto* record = TweenManager::Resolve(*this)) record->delay = std::max(seconds, 0.f);
    return *this;
}

Tweener& Tweener::SetLoops(int count, LoopType type) {
    if (auto* record = TweenManager::Resolve(*this)) {
        const bool part = record->parent != TweenManager::NoParent;
        // Any negative count is stored as -1, but on a part it becomes 1, as in AddPart; 0 becomes
        // 1 as well.
        record->loops = count < 0 && !part ? -1 : std::max(count, 1);
        record->loopType = type;
    }
    return *this;
}

Tweener& Tweener::SetUnscaled(bool unscaled) {
    if (auto* record = TweenManager::Resolve(*this)) record->unscaled = unscaled;
    return *this;
}

Tweener& Tweener::SetRelative(bool relative) {
    // Read once when the tween begins, so later changes have no effect.
    if (auto* record = TweenManager::Resolve(*this)) record->relative = relative;
    return *this;
}

Tweener& Tweener::SetLink(const Lifetime& owner) { return SetLink(owner.LifeToken()); }

Tweener& Tweener::SetLink(std::weak_ptr<const void> token) {
    if (auto* record = TweenManager::Resolve(*this)) {
        record->link = std::move(token);
        // Set even for an empty token, which counts as expired and gets the tween killed at its
        // next advance.
        record->hasLink = true;
    }
    return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
    if (auto* record = TweenManager::Resolve(*this)) record->onComplete = std::move(callback);
    return *this;
}

Tweener& Tweener::OnUpdate(std::function<void()> callback) {
    if (auto* record = TweenManager::Resolve(*this)) record->onUpdate = std::move(callback);
    return *this;
}

void Tweener::Pause() {
    if (auto* root = TweenManager::ResolveRoot(*this)) root->paused = true;
}

void Tweener::Play() {
    if (auto* root = TweenManager::ResolveRoot(*this)) root->paused = false;
}

void Tweener::Kill(bool complete) {
    // Find() cannot be null here, since ResolveRoot found a record in the current manager.
    if (auto* root = TweenManager::ResolveRoot(*this)) TweenManager::Find()->Kill(*root, complete);
}

bool Tweener::IsActive() const { return TweenManager::ResolveRoot(*this) != nullptr; }

bool Tweener::IsPlaying() const {
    const auto* root = TweenManager::ResolveRoot(*this);
    // Also true while the delay is still running.
    return root && !root->paused;
}

TweenSequence& TweenSequence::Append(const Tweener& tween) {
    TweenManager::AddPart(*this, tween, false);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tweener& tween) {
    TweenManager::AddPart(*this, tween, true);
    return *this;
}
