/*
 * Calls per-frame updates and interval timers, the updates first in order of priority, then the
 * timers in the order they were scheduled. Unscheduling only marks an entry as removed, and purge
 * takes it out of its list later, because callbacks may schedule and unschedule while update walks
 * the lists. While _updating is set purge does nothing, and update calls it once the walk is over.
 * The finders skip marked entries, so a replaced or removed entry is out of use at once.
 */
#include "engine/core/internal/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Frames of exactly the timer's interval must fire every time despite float rounding of the sum.
constexpr double kTimeTolerance = 1e-6;

// Drops removed entries in place, keeping the order of the others.
template <typename Entries>
void compact(Entries& entries) {
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->removed) {
            entries[i].reset();
            continue;
        }
        // Moves only once a gap has opened: of A, B, C with B removed, A stays, C moves to the
        // second place and the tail is cut off.
        if (kept != i)
            entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
}
}  // namespace

Scheduler* Scheduler::create() {
    auto* scheduler = new Scheduler();
    return autoreleaseOrDestroy(scheduler);
}

Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    for (const auto& entry : _updates) {
        // An old entry may still be in the list beside its replacement during an update; only the
        // live one counts.
        if (entry->target == target && !entry->removed)
            return entry.get();
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& timer : _timers) {
        if (timer->target == target && !timer->removed && timer->key == key)
            return timer.get();
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& callback) {
    ENGINE_ASSERT(target != nullptr, "scheduleUpdate needs a target");
    // A target has one live update at most, so scheduling again replaces the callback and the
    // priority.
    if (UpdateEntry* old = findUpdate(target)) {
        old->removed = true;
        _needsPurge = true;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    // Breaks ties between equal priorities, since std::sort alone does not keep the order of
    // equals.
    entry->sequence = _nextSequence++;
    entry->paused = paused;
    entry->callback = callback;
    _updates.push_back(std::move(entry));
    _needsSort = true;
    // Outside an update the new entry is sorted in right away; during one, that waits for the
    // purge at its end.
    if (!_updating)
        purge();
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->removed = true;
        _needsPurge = true;
        if (!_updating)
            purge();
    }
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    ENGINE_ASSERT(target != nullptr, "schedule needs a target");
    ENGINE_ASSERT(!key.empty(), "schedule needs a key");
    // Key and target together name a timer: the same key on another target is a separate timer,
    // and the same pair starts afresh.
    if (Timer* old = findTimer(key, target)) {
        old->removed = true;
        _needsPurge = true;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    // A negative interval counts as 0, and a timer with interval 0 fires on each update.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    // With a delay, the first fire waits for the delay instead of the interval.
    timer->waitingForDelay = delay > 0;
    timer->paused = paused;
    _timers.push_back(std::move(timer));
    if (!_updating)
        purge();
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
        _needsPurge = true;
        if (!_updating)
            purge();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Every destroyed node comes here: only compact when it actually had something scheduled.
    bool found = false;
    for (auto& entry : _updates) {
        if (entry->target == target && !entry->removed)
            entry->removed = found = true;
    }
    for (auto& timer : _timers) {
        if (timer->target == target && !timer->removed)
            timer->removed = found = true;
    }
    if (!found)
        return;
    _needsPurge = true;
    if (!_updating)
        purge();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : _updates)
        entry->removed = true;
    for (auto& timer : _timers)
        timer->removed = true;
    _needsPurge = true;
    if (!_updating)
        purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::pauseTarget(void* target) {
    for (auto& entry : _updates) {
        // Reaches only what is scheduled now; something scheduled later starts with the paused
        // flag passed to it.
        if (entry->target == target)
            entry->paused = true;
    }
    for (auto& timer : _timers) {
        if (timer->target == target)
            timer->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    for (auto& entry : _updates) {
        if (entry->target == target)
            entry->paused = false;
    }
    for (auto& timer : _timers) {
        if (timer->target == target)
            timer->paused = false;
    }
}

bool Scheduler::isTargetPaused(void* target) const {
    // The update entry answers for the target if there is one, otherwise its first live timer. A
    // target with nothing scheduled counts as not paused.
    if (const UpdateEntry* entry = findUpdate(target))
        return entry->paused;
    for (const auto& timer : _timers) {
        if (timer->target == target && !timer->removed)
            return timer->paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    const float scaled = dt * _timeScale;
    _updating = true;
    // Indices, not iterators: callbacks may append entries, which wait for the next frame.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // The entry lives on the heap, so this pointer holds even when a callback's append makes
        // the vector reallocate. An entry removed during the walk is not destroyed before the
        // purge.
        UpdateEntry* entry = _updates[i].get();
        // Checked when the entry's turn comes, so a callback that removes or pauses a later one
        // stops it within the same frame.
        if (!entry->removed && !entry->paused)
            entry->callback(scaled);
    }
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* timer = _timers[i].get();
        if (!timer->removed && !timer->paused)
            stepTimer(*timer, scaled);
    }
    _updating = false;
    purge();
}

void Scheduler::stepTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    const double due = timer.waitingForDelay ? timer.delay : timer.interval;
    // With interval 0.5 and steps of 0.3 the timer waits at 0.3, fires at 0.6 and carries 0.1 over
    // to the next round.
    if (timer.elapsed < due - kTimeTolerance)
        return;
    const double sinceLastFire = timer.elapsed;
    // Keep the remainder so that fires stay on the interval's grid instead of drifting with the frames.
    timer.elapsed -= due;
    timer.waitingForDelay = false;
    // After a long frame the timer fires once and does not catch up: interval 0.1 and a step of
    // 0.35 leave 0.25, which is a whole interval or more and is dropped.
    if (timer.elapsed >= timer.interval - kTimeTolerance)
        timer.elapsed = 0;
    ++timer.timesFired;
    // The first fire is not a repeat: with repeat 2 the timer fires three times, and the third
    // marks it as removed.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) {
        timer.removed = true;
        _needsPurge = true;
    }
    // Called last, with the timer's state settled: on its final fire the timer is already marked,
    // so a callback that schedules the same key gets a new timer that the steps above no longer
    // touch.
    timer.callback(static_cast<float>(sinceLastFire));
}

void Scheduler::purge() {
    if (_updating)
        return;
    // Destroying a callback may release objects that unschedule more; repeat until nothing is left.
    while (_needsPurge || _needsSort) {
        _updating = true;
        const bool sort = _needsSort;
        _needsPurge = false;
        _needsSort = false;
        compact(_updates);
        compact(_timers);
        if (sort) {
            // Runs after compact, because the comparison reads through each pointer and removed
            // slots are gone by then. Lower priorities come first: 0, -1, 0 scheduled in that
            // order run as second, first, third.
            std::sort(_updates.begin(), _updates.end(), [](const auto& l, const auto& r) {
                return l->priority != r->priority ? l->priority < r->priority : l->sequence < r->sequence;
            });
        }
        _updating = false;
    }
}

}  // namespace engine
