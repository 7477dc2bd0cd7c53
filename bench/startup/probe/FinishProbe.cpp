// Preloaded into the game by the start-up benchmark. An offscreen frame ends in glFinish, so each
// call, once the driver has finished, writes the monotonic time to the start of the file named by
// WEXOLO_FINISH_PROBE: after a run of one frame the file holds when that frame was drawn.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

int probeFile() {
    static const int file = [] {
        const char* path = std::getenv("WEXOLO_FINISH_PROBE");
        return path ? open(path, O_WRONLY | O_CLOEXEC) : -1;
    }();
    return file;
}

}  // namespace

extern "C" void glFinish() {
    using Finish = void (*)();
    static const auto real = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    if (real)
        real();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nanoseconds = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (probeFile() >= 0 && pwrite(probeFile(), &nanoseconds, sizeof nanoseconds, 0) != sizeof nanoseconds)
        std::abort();
}
