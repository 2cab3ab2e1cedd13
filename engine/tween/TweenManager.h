#pragma once
// The pool of tween records of one world, advanced once per frame at FrameStage::Tweens.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/Tweener.h"

class TweenManager : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;

    /// Adds the manager to the world and its update to FrameStage::Tweens; once per world.
    static TweenManager& Install(World& world);
    /// The current world's manager, installed on first use.
    static TweenManager& Current();
    /// The current world's manager, or nullptr.
    static TweenManager* Find();

    /// Advances every playing tween by the frame time, scaled or unscaled. Tweens created during the update
    /// start advancing in the next one.
    void Update();

    /// A tween of `duration` seconds; no driver makes a delayed call. `owner` (optional) kills it when
    /// destroyed; `key` identifies its target for KillTarget.
    Tweener Add(std::unique_ptr<TweenDriver> driver, float duration, const Lifetime* owner, const void* key);
    TweenSequence AddSequence();
    /// Every tween whose target key is `key`; a part's whole sequence goes with it.
    void KillTarget(const void* key, bool complete);
    void KillAll(bool complete);
    /// Records held: the playing tweens and the free slots kept for reuse.
    size_t RecordCount() const { return _records.size(); }
    /// Records of tweens still playing (the parts of a sequence counted with it).
    size_t PlayingCount() const;

private:
    friend class Tweener;
    friend class TweenSequence;

    static constexpr uint32_t NoParent = ~0u;

    struct Part {
        uint32_t slot;
        bool joined;
        float start = 0;
    };
    struct Record {
        uint64_t id = 0;  // 0: free slot
        bool active = false;
        bool begun = false;
        bool paused = false;
        bool completing = false;
        bool unscaled = false;
        bool relative = false;
        bool sequence = false;
        bool hasOwner = false;
        bool hasLink = false;
        Ease ease = Easing::Default;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        float delay = 0;
        float duration = 0;
        float position = 0;  // seconds played, delay included
        uint32_t parent = NoParent;
        uint32_t createdPass = 0;
        const void* key = nullptr;
        std::weak_ptr<const void> owner;
        std::weak_ptr<const void> link;
        std::unique_ptr<TweenDriver> driver;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::vector<Part> parts;
    };

    uint32_t NewRecord();
    /// The record of a handle in the current manager, or nullptr once its tween is gone.
    static Record* Resolve(const Tweener& handle);
    /// The active top-level record a handle belongs to (its sequence for a part), or nullptr.
    static Record* ResolveRoot(const Tweener& handle);
    static void AddPart(const Tweener& sequence, const Tweener& part, bool joined);
    Record& Root(Record& record);
    /// Plays the record to `local` seconds from its start; false once it is over.
    bool Advance(Record& record, float local);
    void Apply(Record& record, float time, bool atEnd);
    void Begin(Record& record);
    void LayOut(Record& sequence);
    void Kill(Record& root, bool complete);
    void MarkDead(Record& record);
    float Span(const Record& record) const;
    bool TargetsAlive(const Record& record) const;

    std::deque<Record> _records;  // stable addresses: callbacks may add records while others run
    std::vector<uint32_t> _free;
    uint32_t _pass = 0;
};
