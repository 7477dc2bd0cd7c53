// wexolo: the desktop game. Checks the whole command line and script before anything runs, then hands
// over to the host.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "GameHost.h"
#include "InputScript.h"
#include "ResourceLocator.h"

namespace {

// Exit status for a command line or script that is refused; a search that finds no resources ends
// with 1 instead.
constexpr int kUsageError = 2;

// Returns the exit status, so that main can report and leave in one statement.
int usageError(const std::string& message) {
    std::fprintf(stderr, "wexolo: %s\n%s\n", message.c_str(), wexolo::usageLine());
    return kUsageError;
}

// The folder a file would be written in, tried before the run so that a bad path is told at once and
// not after the whole play.
bool canWriteBeside(const std::string& file, std::string& reason) {
    const size_t slash = file.rfind('/');
    // "a.png" gives ".", "/a.png" gives "/", and "shots/a.png" gives "shots". Without the middle
    // case a file in the root would yield an empty folder name, which stat() refuses.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        // stat() succeeded here and left no error in errno, so the reason is named outright.
        reason = folder + ": " + std::strerror(ENOTDIR);
        return false;
    }
    // Creating a file needs both write and search permission on its folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const wexolo::CommandLineResult parsed = wexolo::parseCommandLine(arguments);
    if (!parsed.ok())
        return usageError(parsed.error);
    const wexolo::Options& options = parsed.options;
    // Answered before the script, output paths or resources are looked at, so help works even
    // where those are wrong.
    if (options.help) {
        std::printf("%s\n\n%s", wexolo::usageLine(), wexolo::helpText());
        return 0;
    }

    std::vector<wexolo::ScriptEvent> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        if (!wexolo::readScriptText(options.scriptFile, text))
            return usageError("--script " + options.scriptFile + ": " + std::strerror(errno));
        wexolo::ScriptParseResult result = wexolo::parseInputScript(text, options.scriptFile);
        if (!result.ok()) {
            // The parser's message already names the file and line, so it is printed without the
            // usage line.
            std::fprintf(stderr, "wexolo: %s\n", result.error.c_str());
            return kUsageError;
        }
        script = std::move(result.events);
    }

    // The pairs hold references to the option strings, which live in `parsed` until main ends. An
    // empty name means there is no file to check.
    for (const auto& [option, file] :
         {std::pair<const char*, const std::string&>{"--screenshot", options.screenshotFile},
          {"--record", options.recordFile}}) {
        std::string reason;
        if (!file.empty() && !canWriteBeside(file, reason))
            return usageError(std::string(option) + " " + file + " cannot be written: " + reason);
    }

    std::string resources = options.resourcesDir;
    // The search runs when no folder was given. A folder that was given must pass the test itself;
    // a wrong one is an error and does not fall back to the search.
    if (resources.empty()) {
        resources = wexolo::findResourceFolder(wexolo::programFolder());
        if (resources.empty()) {
            std::fprintf(stderr,
                         "wexolo: the game's Resources folder is not beside the program; give it with "
                         "--resources DIR\n");
            return 1;
        }
    } else if (!wexolo::isResourceFolder(resources)) {
        return usageError("--resources " + resources + " is not the game's Resources folder");
    }

    // The events move into the host, so `script` must not be read after this. Without a script
    // file the list is empty. What run() returns becomes the exit status.
    wexolo::GameHost host(options, std::move(script), resources);
    return host.run();
}
