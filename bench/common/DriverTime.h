#pragma once
// Time spent inside the GL driver's buffer and draw calls, and in its flush and finish. The engine's
// calls to glBufferData, glBufferSubData, glDrawArrays, glDrawElements, glFlush and glFinish resolve to
// timing wrappers in every benchmark program first (DriverTime.cpp), so that a benchmark can take the
// driver's share out of its figures: with a software driver those calls do the vertex work a GPU would
// do. SDL's renderer reaches the driver through its own function pointers and is not timed.

namespace bench {

// Seconds inside the timed calls since the last reset.
double driverSeconds();
void resetDriverSeconds();

// Seconds inside glFinish and glFlush since the last reset, counted apart from the calls above: the
// wait for the frame's rasterisation (which a flush starts), which a benchmark reports with and
// without.
double finishSeconds();
void resetFinishSeconds();

}  // namespace bench
