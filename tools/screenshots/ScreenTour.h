#pragma once
// The walk through every screen that the docs show, played on a driver as a player would: title, help,
// both pages of stage select with stages locked, the loading screen half way, a stage at tap-to-start
// with its help, the pause panel, the cut-in, a blast, and the clear screen after a clear and after a
// failure.

class ScreenDriver;

// The saved progress the walk starts from, written before the launch: the title shows a best score,
// stage select some stages locked, and the stage the walk clears beats that best.
void prepareTourProgress();

// Captures every screen of the walk; the number of screens that could not be reached or written.
int runScreenTour(ScreenDriver& driver);
