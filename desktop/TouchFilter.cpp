/*
 * Reduces touch and mouse events to one pointer. A finger that goes down while none is tracked is
 * remembered by its touch and finger ids; its moves and its release become left-button mouse
 * events until it lifts, and other fingers are dropped meanwhile. Real mouse events and unrelated
 * events pass through unchanged. The tracking state lives between calls, so events must be fed in
 * the order they came.
 */
#include "TouchFilter.h"

#include <SDL2/SDL_video.h>

#include <cmath>

namespace wexolo {
namespace {

// SDL gives finger positions as fractions of the window, so they are scaled by its size: 0.5 in a
// window 800 wide becomes x = 400. `out` is cleared before `finger` is read, so the two must not
// share storage.
void toMouse(const SDL_TouchFingerEvent& finger, Uint32 type, int windowWidth, int windowHeight,
             SDL_Event& out) {
    out = SDL_Event{};
    // As SDL marks the mouse events it makes from touches: the view tells a finger from a mouse by it.
    const int x = static_cast<int>(std::lround(finger.x * static_cast<float>(windowWidth)));
    const int y = static_cast<int>(std::lround(finger.y * static_cast<float>(windowHeight)));
    if (type == SDL_MOUSEMOTION) {
        out.motion.type = SDL_MOUSEMOTION;
        out.motion.timestamp = finger.timestamp;
        out.motion.windowID = finger.windowID;
        out.motion.which = SDL_TOUCH_MOUSEID;
        // A motion counts as a drag when the left button is held, which a tracked finger stands
        // for.
        out.motion.state = SDL_BUTTON_LMASK;
        out.motion.x = x;
        out.motion.y = y;
        return;
    }
    out.button.type = type;
    out.button.timestamp = finger.timestamp;
    out.button.windowID = finger.windowID;
    out.button.which = SDL_TOUCH_MOUSEID;
    out.button.button = SDL_BUTTON_LEFT;
    out.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    out.button.clicks = 1;
    out.button.x = x;
    out.button.y = y;
}

}  // namespace

bool TouchFilter::translate(const SDL_Event& in, SDL_Event& out, int windowWidth, int windowHeight) {
    switch (in.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (in.button.which == SDL_TOUCH_MOUSEID)
                return false;
            break;
        case SDL_MOUSEMOTION:
            if (in.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            break;
        case SDL_MOUSEWHEEL:
            if (in.wheel.which == SDL_TOUCH_MOUSEID)
                return false;
            break;
        case SDL_FINGERDOWN:
            // Refuses touches SDL made from the mouse, and a second finger while the first is
            // down. Ids and `out` stay untouched then.
            if (in.tfinger.touchId == SDL_MOUSE_TOUCHID || _tracking)
                return false;
            _tracking = true;
            _touch = in.tfinger.touchId;
            _finger = in.tfinger.fingerId;
            toMouse(in.tfinger, SDL_MOUSEBUTTONDOWN, windowWidth, windowHeight, out);
            return true;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // A finger that was refused on its way down stays ignored even after the tracked one
            // lifts, because tracking starts at a finger down alone.
            if (!_tracking || in.tfinger.touchId != _touch || in.tfinger.fingerId != _finger)
                return false;
            // Cleared on release, so that the next finger down can take over.
            if (in.type == SDL_FINGERUP)
                _tracking = false;
            toMouse(in.tfinger, in.type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION, windowWidth,
                    windowHeight, out);
            return true;
        default:
            break;
    }
    out = in;
    return true;
}

bool TouchFilter::translateForWindow(const SDL_Event& in, SDL_Event& out) {
    // The size matters for finger events alone; for the others translate() does not read it, and
    // zero will do.
    int width = 0, height = 0;
    if (in.type == SDL_FINGERDOWN || in.type == SDL_FINGERMOTION || in.type == SDL_FINGERUP) {
        if (SDL_Window* window = SDL_GetWindowFromID(in.tfinger.windowID))
            SDL_GetWindowSize(window, &width, &height);
    }
    return translate(in, out, width, height);
}

}  // namespace wexolo
