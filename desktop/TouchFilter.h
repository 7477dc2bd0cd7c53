#pragma once
// Makes one finger of the window's input: the left mouse button as it is, and on a touch screen the
// first finger down turned into the same left-button events. The mouse events SDL synthesises from
// touches, and the touches it synthesises from the mouse, are dropped, so no touch arrives twice.

#include <SDL2/SDL_events.h>

namespace wexolo {

class TouchFilter {
public:
    // The event for the view in `out`; false when the event is dropped. `windowWidth` × `windowHeight`
    // is the size (screen units) of the window a finger event belongs to.
    bool translate(const SDL_Event& in, SDL_Event& out, int windowWidth, int windowHeight);
    // translate() with the size of the window a finger event belongs to looked up from SDL.
    bool translateForWindow(const SDL_Event& in, SDL_Event& out);
    bool isTrackingFinger() const { return _tracking; }

private:
    bool _tracking = false;  // a finger is the finger now
    SDL_TouchID _touch = 0;
    SDL_FingerID _finger = 0;
};

}  // namespace wexolo
