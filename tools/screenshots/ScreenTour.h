#pragma once
// The walk through every screen that the docs show, played on a driver as a player would: title, help,
// both pages of stage select with stages locked, the loading screen half way, a stage at tap-to-start
// with its help, the pause panel, the cut-in, a blast, and the clear screen after a clear and after a
// failure.

class ScreenDriver;

// Captures every screen of the walk; the number of screens that could not be reached or written.
int runScreenTour(ScreenDriver& driver);
