#pragma once
// The native entry the host calls once when it has loaded the game's library.

extern "C" {

// Writes its log line and makes the one application object, which lives until the process ends;
// later calls only log.
void wexolo_main();

}  // extern "C"
