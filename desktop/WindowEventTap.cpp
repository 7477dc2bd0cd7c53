/*
 * Diverts SDL's events into a locked vector from an event filter, and hands them over in batches.
 */
#include "WindowEventTap.h"

#include <SDL2/SDL.h>

namespace wexolo {

WindowEventTap::WindowEventTap() {
    _events.reserve(256);
    SDL_SetEventFilter(&WindowEventTap::capture, this);
}

WindowEventTap::~WindowEventTap() {
    SDL_SetEventFilter(nullptr, nullptr);
}

int SDLCALL WindowEventTap::capture(void* tap, SDL_Event* event) {
    auto* self = static_cast<WindowEventTap*>(tap);
    std::lock_guard<std::mutex> lock(self->_mutex);
    self->_events.push_back(*event);
    return 0;  // kept here, not in SDL's queue
}

void WindowEventTap::take(std::vector<SDL_Event>& events) {
    // Pumping must come before the lock: it calls capture() on this thread, which takes the same
    // non-recursive mutex.
    SDL_PumpEvents();
    events.clear();
    std::lock_guard<std::mutex> lock(_mutex);
    events.swap(_events);
}

}  // namespace wexolo
