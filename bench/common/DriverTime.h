#pragma once
// Time spent inside the GL driver's buffer and draw calls. The engine's calls to glBufferData,
// glBufferSubData, glDrawArrays and glDrawElements resolve to timing wrappers in every benchmark
// program first (DriverTime.cpp), so that a benchmark can take the driver's share out of its figures:
// with a software driver those calls do the vertex work a GPU would do. SDL's renderer reaches the
// driver through its own function pointers and is not timed.

namespace bench {

// Seconds inside the timed calls since the last reset.
double driverSeconds();
void resetDriverSeconds();

}  // namespace bench
