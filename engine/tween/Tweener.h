#pragma once
// Handles to running tweens, sequences and delayed calls.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

class Lifetime;

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // every other loop plays back from the end value to the start value
};

/// A copy is a handle, identified by slot and id: once its tween is over (completed or killed) every call is a
/// harmless no-op and IsActive() is false. Setters return the handle for chaining.
class Tweener {
public:
    Tweener() = default;

    Tweener& SetEase(Ease ease);
    /// Waits this long before reading the start values and playing.
    Tweener& SetDelay(float seconds);
    /// count -1 loops endlessly. A part of a sequence plays an endless loop once.
    Tweener& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Advances with the real frame time, ignoring the time scale.
    Tweener& SetUnscaled(bool unscaled = true);
    /// The end value is an offset from the start value.
    Tweener& SetRelative(bool relative = true);
    /// Also killed, without callbacks, once `owner` is destroyed (or the token's object is freed).
    Tweener& SetLink(const Lifetime& owner);
    Tweener& SetLink(std::weak_ptr<const void> token);
    /// Runs in the update that reaches the end. The tween is no longer active by then.
    Tweener& OnComplete(std::function<void()> callback);
    /// Runs after every update that changes the value.
    Tweener& OnUpdate(std::function<void()> callback);

    // On a part of a sequence these act on the whole sequence.
    void Pause();
    void Play();
    /// Stops where it is; with complete, jumps to the end and runs the completion callback first.
    /// An endless tween completes at the end of its current loop.
    void Kill(bool complete = false);
    /// Neither completed nor killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

protected:
    friend class TweenManager;
    Tweener(uint32_t slot, uint64_t id) : _slot(slot), _id(id) {}

    uint32_t _slot = 0;
    uint64_t _id = 0;  // 0: no tween
};

/// Tweens played one after another (Append) or together (Join). Killing it kills its parts; killing a part,
/// or destroying a part's target, kills the whole sequence. Sequences ease linearly unless told otherwise.
class TweenSequence : public Tweener {
public:
    TweenSequence() = default;

    /// Plays `tween` after everything added so far.
    TweenSequence& Append(const Tweener& tween);
    /// Plays `tween` together with the last appended one.
    TweenSequence& Join(const Tweener& tween);

private:
    friend class TweenManager;
    TweenSequence(uint32_t slot, uint64_t id) : Tweener(slot, id) {}
};
