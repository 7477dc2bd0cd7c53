#pragma once
// The game's one source of the current calendar time, in seconds since the epoch. Tests fix it with
// set() to drive the rules that depend on it (the retry's interstitial interval, the apps badge).
// Main thread only.

#include <cstdint>

class GameClock {
public:
    // The fixed time when one is set, otherwise the system's calendar time.
    static int64_t now();
    // Fixes the time at `seconds` until reset().
    static void set(int64_t seconds);
    static void reset();
};
