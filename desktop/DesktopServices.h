#pragma once
// The desktop's answers to the phone's host calls, which the game still makes (and the trace still
// shows): sharing copies the text to the clipboard and the picture under the user's pictures folder,
// the maker's-apps page and the recommended apps open the game's store page in the user's browser,
// the ranking shows the saved best scores; each with a notice over the screen. Headless, nothing is
// launched or copied (to the clipboard or the pictures folder); with a trace, what was done, or would
// be done headless, is traced as "desktop: name(args)".

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/JniHelper.h"

namespace wexolo {

class DesktopServices {
public:
    DesktopServices(bool headless, bool trace);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // One host call, as the engine's call hook gives it.
    void answer(const char* method, const engine::JniHelper::Argument* arguments, size_t count);
    // Collects the browsers' launchers that have exited; call once a frame.
    void collectLaunchers();

private:
    void share(std::string_view text, std::string_view picture);
    void openStorePage();
    void showBestScores();
    void tell(const std::string& notice);
    void report(const std::string& call);

    bool _headless;
    bool _trace;
    std::vector<pid_t> _launchers;
};

}  // namespace wexolo
