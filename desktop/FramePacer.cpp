/*
 * Keeps one absolute deadline in performance-counter ticks and moves it on by a frame length per
 * call, so a sleep that overruns shortens the next wait instead of adding drift.
 */
#include "FramePacer.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>

namespace wexolo {

FramePacer::FramePacer(double frameSeconds) {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    _ticksPerFrame = static_cast<uint64_t>(static_cast<double>(frequency) * frameSeconds);
    _ticksPerMillisecond = std::max<uint64_t>(1, frequency / 1000);
}

void FramePacer::waitForNextFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    if (_due == 0 || now >= _due + _ticksPerFrame) {
        _due = now + _ticksPerFrame;
        return;
    }
    while (now < _due) {
        const uint64_t milliseconds = (_due - now) / _ticksPerMillisecond;
        // Under a millisecond is left, too short for SDL_Delay, so the call returns slightly
        // early.
        if (milliseconds == 0)
            break;
        SDL_Delay(static_cast<Uint32>(milliseconds));
        now = SDL_GetPerformanceCounter();
    }
    _due += _ticksPerFrame;
}

}  // namespace wexolo
