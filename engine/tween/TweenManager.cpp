/*
 * Advances a pool of tween records by the frame time and turns each record's time into eased
 * progress for its driver or into a clock for its parts. Update hands top-level records to
 * Advance, which waits out the delay, calls Begin once, applies the new time and completes; for a
 * sequence, Apply calls Advance again on the parts. Killing and completing only clear the active
 * flag. Update empties and frees the slot later, so references stay valid while callbacks run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TweenManager* g_current = nullptr;
uint64_t g_nextId = 0;  // ids are unique across worlds, so a stale handle never matches a new tween

// Frame times add up with rounding errors; a tween this close to its end is at its end.
constexpr float Tolerance = 1e-5f;

}  // namespace

TweenManager::TweenManager() { g_current = this; }

TweenManager::~TweenManager() {
    // A newer manager may already have taken over, and its registration must stay.
    if (g_current == this) g_current = nullptr;
}

TweenManager& TweenManager::Install(World& world) {
    // Returning early keeps the hook from being added twice, which would advance every tween twice
    // a frame.
    if (TweenManager* existing = world.GetSubsystem<TweenManager>()) return *existing;
    TweenManager& manager = world.AddSubsystem<TweenManager>();
    world.AddHook(FrameStage::Tweens, [&manager] { manager.Update(); });
    return manager;
}

TweenManager& TweenManager::Current() { return g_current ? *g_current : Install(World::Current()); }

TweenManager* TweenManager::Find() { return g_current; }

// ---------------------------------------------------------------- records

uint32_t TweenManager::NewRecord() {
    uint32_t slot;
    if (_free.empty()) {
        slot = static_cast<uint32_t>(_records.size());
        _records.emplace_back();
    } else {
        slot = _free.back();
        _free.pop_back();
    }
    Record& record = _records[slot];
    record.id = ++g_nextId;
    record.active = true;
    // A record made by a callback inside Update carries the running pass and is skipped until the
    // next one, even if its slot lies ahead.
    record.createdPass = _pass;
    return slot;
}

Tweener TweenManager::Add(std::unique_ptr<TweenDriver> driver, float duration, const Lifetime* owner,
                          const void* key) {
    const uint32_t slot = NewRecord();
    Record& record = _records[slot];
    record.driver = std::move(driver);
    record.duration = std::max(duration, 0.f);
    record.key = key;
    if (owner) {
        record.owner = owner->LifeToken();
        record.hasOwner = true;
    }
    return Tweener(slot, record.id);
}

TweenSequence TweenManager::AddSequence() {
    const uint32_t slot = NewRecord();
    Record& record = _records[slot];
    record.sequence = true;
    record.ease = Ease::Linear;
    return TweenSequence(slot, record.id);
}

TweenManager::Record* TweenManager::Resolve(const Tweener& handle) {
    // Id 0 is rejected because free slots carry it too and would match a default handle. A
    // finished record still resolves until Update empties it, so callers needing a live one must
    // check active.
    if (!g_current || handle._id == 0 || handle._slot >= g_current->_records.size()) return nullptr;
    Record& record = g_current->_records[handle._slot];
    return record.id == handle._id ? &record : nullptr;
}

TweenManager::Record* TweenManager::ResolveRoot(const Tweener& handle) {
    Record* record = Resolve(handle);
    return record && record->active ? &g_current->Root(*record) : nullptr;
}

TweenManager::Record& TweenManager::Root(Record& record) {
    Record* root = &record;
    while (root->parent != NoParent) root = &_records[root->parent];
    return *root;
}

float TweenManager::Span(const Record& record) const {
    if (record.loops < 0) return std::numeric_limits<float>::infinity();
    return record.delay + record.duration * static_cast<float>(record.loops);
}

bool TweenManager::TargetsAlive(const Record& record) const {
    // The flags tell an unset token from a dead one, since an empty weak_ptr also reports expired.
    return (!record.hasOwner || !record.owner.expired()) && (!record.hasLink || !record.link.expired());
}

// ---------------------------------------------------------------- sequences

void TweenManager::AddPart(const Tweener& sequenceHandle, const Tweener& partHandle, bool joined) {
    Record* sequence = Resolve(sequenceHandle);
    Record* part = Resolve(partHandle);
    if (!sequence || !sequence->active || !sequence->sequence || !part || !part->active) return;
    // Only a tween that has not started and belongs to no sequence, and never a sequence into itself.
    Record& root = g_current->Root(*sequence);
    if (part->parent != NoParent || part->begun || part == &root) return;
    part->parent = sequenceHandle._slot;
    // An endless part would give its sequence an infinite length, so -1 becomes one loop.
    part->loops = std::max(part->loops, 1);
    sequence->parts.push_back({partHandle._slot, joined});
    // Starts at the root because a longer nested sequence shifts the parts after it.
    g_current->LayOut(root);
}

// Nested sequences are measured first, as their duration feeds Span. Appending 1 s, joining 2 s
// and appending 0.5 s gives starts 0, 0 and 2 and a duration of 2.5.
void TweenManager::LayOut(Record& sequence) {
    float end = 0;
    float lastStart = 0;
    for (Part& part : sequence.parts) {
        Record& record = _records[part.slot];
        if (record.sequence) LayOut(record);
        part.start = part.joined ? lastStart : end;
        lastStart = part.start;
        end = std::max(end, part.start + Span(record));
    }
    sequence.duration = end;
}

// ---------------------------------------------------------------- playing

void TweenManager::Begin(Record& record) {
    if (record.sequence) {
        LayOut(record);
    } else if (record.driver) {
        record.driver->Begin(record.relative);
    }
}

bool TweenManager::Advance(Record& record, float local) {
    if (!TargetsAlive(record)) {
        Kill(Root(record), false);
        return false;
    }
    bool starting = false;
    if (!record.begun) {
        // A part the sequence has not reached gets a negative time and waits here too, so its
        // start values are not read early.
        if (local + Tolerance < record.delay) {
            record.position = std::max(local, 0.f);
            return true;
        }
        record.begun = starting = true;
        Begin(record);
    }
    const float span = Span(record);
    local = local >= span - Tolerance ? span : std::max(local, 0.f);
    const float previous = record.position;
    // Unchanged time does nothing, as for a part resting at its end. A tween starting with zero
    // delay and duration has both times at 0 and must still apply and complete.
    if (local == previous && !starting) return true;
    record.position = local;

    Apply(record, local - record.delay, local == span);
    if (!record.active) return false;
    if (record.onUpdate) {
        record.onUpdate();
        if (!record.active) return false;
    }
    if (local < span || (previous >= span && !starting)) return true;
    if (record.parent != NoParent) {
        // A part completes with every pass of its sequence over its end.
        if (record.onComplete) record.onComplete();
        return record.active;
    }
    // Marked dead before the callback, so that a Kill on this tween from inside it returns at
    // once.
    MarkDead(record);
    if (record.onComplete) {
        // Moved out: the callback may replace it on a handle of this record.
        const auto callback = std::move(record.onComplete);
        callback();
    }
    return false;
}

void TweenManager::Apply(Record& record, float time, bool atEnd) {
    float progress = 1.f;
    if (record.duration > 0.f) {
        const float cycles = time / record.duration;
        float loop;
        if (atEnd) {
            // Flooring would give the start of the next loop here. With 2 Yoyo loops, loop is 1
            // and progress 1 flips to 0, ending on the start value.
            loop = static_cast<float>(record.loops - 1);
        } else {
            // For duration 2 and time 3.5, cycles is 1.75, loop 1 and progress 0.75, which Yoyo
            // flips to 0.25. The tolerance can push loop just above cycles, hence the clamp.
            loop = std::floor(cycles + Tolerance);
            progress = std::max(cycles - loop, 0.f);
        }
        if (record.loopType == LoopType::Yoyo && std::fmod(loop, 2.f) == 1.f) progress = 1.f - progress;
    }
    const float eased = Easing::Evaluate(record.ease, progress);
    if (!record.sequence) {
        if (record.driver) record.driver->Apply(eased);
        return;
    }
    const float sequenceTime = eased * record.duration;
    for (size_t i = 0; i < record.parts.size(); ++i) {
        // Copied, and looped by index, because a callback may append to this sequence and
        // reallocate its parts.
        const Part part = record.parts[i];
        Advance(_records[part.slot], sequenceTime - part.start);
        if (!record.active) return;
    }
}

void TweenManager::Update() {
    ++_pass;
    const float scaled = Clock::DeltaTime();
    const float unscaled = Clock::UnscaledDeltaTime();
    for (uint32_t slot = 0; slot < _records.size(); ++slot) {
        Record& record = _records[slot];
        if (record.id == 0) continue;
        if (!record.active) {
            // No callback runs at this point, so the record's callbacks can go.
            record = Record{};
            _free.push_back(slot);
            continue;
        }
        // Parts get their time from Apply, so pause and unscaled count only on the top-level
        // record.
        if (record.parent != NoParent || record.paused || record.createdPass == _pass) continue;
        float local = record.position + (record.unscaled ? unscaled : scaled);
        if (record.loops < 0 && record.begun && record.duration > 0.f) {
            // Endless: drop whole out-and-back cycles so the clock keeps its precision.
            const float cycle = 2.f * record.duration;
            if (local - record.delay >= cycle) local -= cycle;
        }
        Advance(record, local);
    }
}

size_t TweenManager::PlayingCount() const {
    return static_cast<size_t>(std::ranges::count_if(_records, [](const Record& record) { return record.active; }));
}

// ---------------------------------------------------------------- killing

void TweenManager::MarkDead(Record& record) {
    record.active = false;
    for (const Part& part : record.parts) MarkDead(_records[part.slot]);
}

void TweenManager::Kill(Record& root, bool complete) {
    // The completing flag stops a callback that kills the same tween from completing it again.
    if (!root.active || root.completing) return;
    if (complete) {
        root.completing = true;
        // An endless span is infinite, so the current loop becomes the last: 3 seconds played at
        // duration 2 give 2 loops.
        if (root.loops < 0) {
            const float played = std::max(root.position - root.delay, 0.f);
            root.loops = root.duration > 0.f ? static_cast<int>(std::floor(played / root.duration)) + 1 : 1;
        }
        // The record stays in its slot until the next update, so the reference outlives the callbacks.
        Advance(root, Span(root));
        root.completing = false;
    }
    MarkDead(root);
}

void TweenManager::KillTarget(const void* key, bool complete) {
    // Fixed up front, so slots appended by completion callbacks are not visited. A null key
    // matches records without one, sequences included.
    const size_t count = _records.size();
    for (size_t slot = 0; slot < count; ++slot) {
        Record& record = _records[slot];
        if (record.active && record.key == key) Kill(Root(record), complete);
    }
}

void TweenManager::KillAll(bool complete) {
    const size_t count = _records.size();
    for (size_t slot = 0; slot < count; ++slot) {
        Record& record = _records[slot];
        if (record.active && record.parent == NoParent) Kill(record, complete);
    }
}
