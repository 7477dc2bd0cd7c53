#pragma once
// Takes every SDL event as it is queued, so that the host alone hands the window's input to the view
// (through the touch filter and the recorder) and nothing reaches the view around them.

#include <SDL2/SDL_events.h>

#include <mutex>
#include <vector>

namespace wexolo {

class WindowEventTap {
public:
    // Installs itself as SDL's event filter; one tap at a time.
    WindowEventTap();
    ~WindowEventTap();
    WindowEventTap(const WindowEventTap&) = delete;
    WindowEventTap& operator=(const WindowEventTap&) = delete;

    // Reads the system's pending events and moves every event taken since the last call into `events`,
    // oldest first (cleared first; both keep their capacity).
    void take(std::vector<SDL_Event>& events);

private:
    static int SDLCALL capture(void* tap, SDL_Event* event);

    std::mutex _mutex;  // SDL may queue events from its own threads
    std::vector<SDL_Event> _events;
};

}  // namespace wexolo
