#pragma once
// Per-frame updates and interval timers, keyed by target (any object pointer), driven once per frame.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;  // the action manager runs at this priority
    using Callback = std::function<void(float)>;

    static Scheduler* create();

    // Per-frame update of `target` calling `callback(dt)`; lower priority first, equal priorities in the
    // order they were scheduled. A target has at most one: scheduling again replaces it.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& callback);
    void unscheduleUpdate(void* target);

    // Interval timer: interval 0 = every frame; `repeat` extra fires (REPEAT_FOREVER); the first fire
    // comes `delay` seconds after scheduling (or after `interval` when delay is 0). The callback gets the
    // time elapsed since the previous fire. Scheduling an existing key of the target replaces that timer.
    void schedule(const Callback& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    // Every update and timer of every target.
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Pauses or resumes the target's update and timers.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Per-frame updates by priority, then interval timers in the order they were scheduled. Anything
    // scheduled during the step starts with the next one; anything unscheduled is skipped at once.
    void update(float dt);
    // Multiplies every dt handed to update(); 1 by default.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    ~Scheduler() override;

private:
    Scheduler() = default;

    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        uint64_t sequence = 0;
        bool paused = false;
        bool removed = false;
        Callback callback;
    };
    struct Timer {
        void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned int repeat = 0;
        unsigned int timesFired = 0;
        bool waitingForDelay = false;
        bool paused = false;
        bool removed = false;
    };

    UpdateEntry* findUpdate(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target) const;
    void stepTimer(Timer& timer, double dt);
    void purge();

    // Entries are heap-allocated so that scheduling from inside a callback never moves the callback
    // that is running.
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<Timer>> _timers;
    uint64_t _nextSequence = 0;
    float _timeScale = 1.0f;
    bool _updating = false;
    bool _needsPurge = false;
    bool _needsSort = false;
};

}  // namespace engine
