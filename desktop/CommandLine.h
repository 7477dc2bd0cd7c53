#pragma once
// The desktop game's command line: what each option asks for, parsed without side effects so that a
// bad command line changes nothing on disk.

#include <optional>
#include <string>
#include <vector>

namespace wexolo {

struct Options {
    int windowWidth = 450;  // frame pixels; portrait by default
    int windowHeight = 800;
    std::optional<int> stage;    // start straight in this stage's game scene
    bool headless = false;       // offscreen view, dummy audio driver, no pacing
    std::optional<long> frames;  // quit after this many frames
    std::string scriptFile;      // timed input to replay
    std::string recordFile;      // where the run's input is written as a script
    std::string screenshotFile;  // PNG of the last frame
    std::string dataDir;         // settings store folder; empty: the user's data directory
    std::string resourcesDir;    // empty: found from the executable's location
    bool mute = false;
    bool traceHost = false;
    bool traceSound = false;
    bool help = false;
};

struct CommandLineResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

// Stages that exist.
inline constexpr int kFirstStage = 1;
inline constexpr int kLastStage = 50;
// The smallest window side, in pixels.
inline constexpr int kMinWindowSide = 200;

// `arguments` excludes the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

// The one-line usage summary, and the full help text that --help prints.
const char* usageLine();
const char* helpText();

}  // namespace wexolo
