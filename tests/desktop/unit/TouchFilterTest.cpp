/*
 * Hands hand-made SDL events to TouchFilter::translate, which returns false to drop an event or
 * true with the event to use in out. The aim is one pointer: the real mouse passes through, one
 * finger at a time is turned into left button events, and the duplicates SDL makes between mouse
 * and touch are dropped. The filter remembers the finger it follows, so a test sends its events to
 * one filter in order.
 */
#include <gtest/gtest.h>

#include "TouchFilter.h"

namespace {

using wexolo::TouchFilter;

// The which field decides the outcome: 0 stands for a real mouse here, SDL_TOUCH_MOUSEID for an
// event SDL made from a touch.
SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event event{};
    event.button.type = type;
    event.button.which = which;
    event.button.windowID = 1;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Finger positions are fractions of the window, from 0 to 1, unlike the whole pixels of mouse
// events. The size passed to translate turns them into pixels.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = id;
    event.tfinger.windowID = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST(TouchFilter, TheMousePassesAsItIs) {
    TouchFilter filter;
    SDL_Event out{};
    ASSERT_TRUE(filter.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 50), out, 450, 800));
    EXPECT_EQ(out.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(out.button.x, 40);
    EXPECT_EQ(out.button.y, 50);
}

TEST(TouchFilter, MouseEventsMadeFromTouchesAreDropped) {
    TouchFilter filter;
    SDL_Event out{};
    // If these passed, a single tap would count twice, once as a finger and once as a mouse.
    EXPECT_FALSE(filter.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 1, 2), out, 450, 800));
    EXPECT_FALSE(filter.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 1, 2), out, 450, 800));
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(filter.translate(motion, out, 450, 800));
}

TEST(TouchFilter, TouchesMadeFromTheMouseAreDropped) {
    TouchFilter filter;
    SDL_Event out{};
    EXPECT_FALSE(filter.translate(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), out, 450, 800));
    // The dropped event must not start tracking either, or a real finger coming next would be
    // taken for a second one.
    EXPECT_FALSE(filter.isTrackingFinger());
}

TEST(TouchFilter, TheFirstFingerBecomesTheLeftButton) {
    TouchFilter filter;
    SDL_Event out{};
    // Half of 450 gives x 225 and a quarter of 800 gives y 200. Finger 11 is followed from here
    // until it lifts.
    ASSERT_TRUE(filter.translate(finger(SDL_FINGERDOWN, 3, 11, 0.5f, 0.25f), out, 450, 800));
    EXPECT_EQ(out.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(out.button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(out.button.windowID, 1u);
    EXPECT_EQ(out.button.x, 225);
    EXPECT_EQ(out.button.y, 200);
    // Marked as made from a touch, as SDL's own are: the view takes it for a finger, not a mouse.
    EXPECT_EQ(out.button.which, SDL_TOUCH_MOUSEID);
    // A second finger meanwhile is not the finger.
    EXPECT_FALSE(filter.translate(finger(SDL_FINGERDOWN, 3, 12, 0.1f, 0.1f), out, 450, 800));
    EXPECT_FALSE(filter.translate(finger(SDL_FINGERMOTION, 3, 12, 0.2f, 0.1f), out, 450, 800));
    // The followed finger still works after the other one was ignored: 0.6 of 450 is 270. The
    // state must show the left button held, so that the motion reads as a drag.
    ASSERT_TRUE(filter.translate(finger(SDL_FINGERMOTION, 3, 11, 0.6f, 0.25f), out, 450, 800));
    EXPECT_EQ(out.type, SDL_MOUSEMOTION);
    EXPECT_EQ(out.motion.x, 270);
    EXPECT_EQ(out.motion.state, SDL_BUTTON_LMASK);
    EXPECT_EQ(out.motion.which, SDL_TOUCH_MOUSEID);
    // A lift at the far corner gives 450 and 800, the full size, so the result is not held to the
    // last pixel.
    ASSERT_TRUE(filter.translate(finger(SDL_FINGERUP, 3, 11, 1.0f, 1.0f), out, 450, 800));
    EXPECT_EQ(out.type, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(out.button.x, 450);
    EXPECT_EQ(out.button.y, 800);
    EXPECT_FALSE(filter.isTrackingFinger());
    // The other finger's lift is not a second release.
    EXPECT_FALSE(filter.translate(finger(SDL_FINGERUP, 3, 12, 0.2f, 0.1f), out, 450, 800));
    // Once lifted, the next finger down is the finger.
    EXPECT_TRUE(filter.translate(finger(SDL_FINGERDOWN, 3, 13, 0.1f, 0.1f), out, 450, 800));
}

TEST(TouchFilter, OtherEventsPassUnchanged) {
    TouchFilter filter;
    SDL_Event in{};
    // A window event is neither mouse nor finger, so it must be copied to out whole; dropping it
    // would hide the minimising from the code behind the filter.
    in.window.type = SDL_WINDOWEVENT;
    in.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_Event out{};
    ASSERT_TRUE(filter.translate(in, out, 450, 800));
    EXPECT_EQ(out.type, SDL_WINDOWEVENT);
    EXPECT_EQ(out.window.event, SDL_WINDOWEVENT_MINIMIZED);
}

}  // namespace
