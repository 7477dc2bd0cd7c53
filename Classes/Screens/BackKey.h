#pragma once
// The back key of a phone, or Escape on a desktop: presses the button of the running screen that goes
// back, as a touch on it would (its sound, its host calls): the help's close, the pause panel's back
// to the game, the game's pause button during play, stage select's title button. Nothing else.

namespace BackKey {

// True when a button was pressed; false when the screen has no back now (the title, a fade, a loading
// screen, a button still disabled).
bool press();

}  // namespace BackKey
