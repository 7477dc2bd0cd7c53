#pragma once
// Holds a window's frames to a steady rate: after each frame it sleeps until the next one is due.
// Where the driver waits for vertical sync the swap has already used the time and no sleep follows.

#include <cstdint>

namespace wexolo {

class FramePacer {
public:
    explicit FramePacer(double frameSeconds);
    // Sleeps until one frame length after the previous call; a frame that ran late starts the schedule
    // again from now instead of hurrying the next ones.
    void waitForNextFrame();

private:
    uint64_t _ticksPerFrame = 0;
    uint64_t _ticksPerMillisecond = 1;
    uint64_t _due = 0;  // performance-counter ticks; 0 before the first frame
};

}  // namespace wexolo
