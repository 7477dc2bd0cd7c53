// wexolo-screenshots: the pictures of every screen for the docs, at a phone's and a tablet's frame size,
// each taken from the real game played offscreen with a fresh data directory.
//
//   wexolo-screenshots [--out DIR] [--resources DIR] [--stand-in MAP]
//
// Writes DIR/<width>x<height>/<screen>.png (DIR defaults to the source tree's docs/screenshots). A stage
// the resources lack is played on the stand-in MAP (a test fixture by default). Exits 1 when a screen
// could not be reached or written.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ScreenDriver.h"
#include "ScreenTour.h"

namespace {

struct FrameSize {
    int width;
    int height;
};

// A portrait phone (9:16) and a squarer tablet (3:4), which takes the game's squarer-screen layouts.
constexpr FrameSize kFrameSizes[] = {{450, 800}, {768, 1024}};

void printUsage() {
    std::fprintf(stderr, "usage: wexolo-screenshots [--out DIR] [--resources DIR] [--stand-in MAP]\n");
}

// One size in a process of its own: the game's screen metrics are computed once per process.
int shootSize(const ScreenDriver::Setup& setup) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("screenshots: fork");
        return 1;
    }
    if (child == 0) {
        int missing = 1;
        {
            ScreenDriver driver(setup);
            if (driver.open(prepareTourProgress))
                missing = runScreenTour(driver);
        }
        std::fflush(stdout);
        _exit(missing == 0 ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 1;
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = WEXOLO_SCREENSHOTS_DIR;
    std::string resources = WEXOLO_RESOURCES_DIR;
    std::string standIn = WEXOLO_STAGE_STAND_IN;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--resources") == 0 && hasValue) {
            resources = argv[++i];
        } else if (std::strcmp(argv[i], "--stand-in") == 0 && hasValue) {
            standIn = argv[++i];
        } else {
            printUsage();
            return 2;
        }
    }
    int failed = 0;
    for (const FrameSize& size : kFrameSizes) {
        ScreenDriver::Setup setup;
        setup.frameWidth = size.width;
        setup.frameHeight = size.height;
        setup.resources = resources;
        setup.outputDir = out + "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
        setup.stageStandIn = standIn;
        failed += shootSize(setup);
    }
    return failed == 0 ? 0 : 1;
}
