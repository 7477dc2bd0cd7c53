/*
 * Carries out calls that arrive by method name, using what a desktop offers: the clipboard, the
 * pictures folder, the browser and an on-screen notice. The answer method picks the action from
 * the name, and each action ends by telling the player its outcome. With tracing on, the steps are
 * also written as trace lines. A headless run traces and notifies but leaves the clipboard, the
 * pictures folder and the browser alone. Started browser launchers are remembered by process id so
 * that they can be collected once they end.
 */
#include "DesktopServices.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_error.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "Notice.h"
#include "Screens/ShareText.h"
#include "TraceOutput.h"
#include "UserFolders.h"
#include "Utils/BestScores.h"

// POSIX leaves this declaration to the program; the launched process is given this environment.
extern char** environ;

namespace wexolo {
namespace {

using Argument = engine::JniHelper::Argument;

// Gives an empty view for an argument that is absent, not a string or null, so callers need no
// checks of their own. The view owns nothing and is good only while the arguments live.
std::string_view textAt(const Argument* arguments, size_t count, size_t index) {
    return index < count && arguments[index].type == 's' && !arguments[index].isNull ? arguments[index].text
                                                                                     : std::string_view();
}

// Opening the target creates or empties it even when the source cannot be read, so after false the
// caller has to remove what is left. An empty source counts as a failure too, because inserting no
// characters sets the stream's fail bit.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!in || !out)
        return false;
    out << in.rdbuf();
    // Closed before the test so that an error in the final flush is seen.
    out.close();
    return in.good() || in.eof() ? !out.fail() : false;
}

// Escapes newlines and quotes so that a traced call stays on one line: a text of two lines, a and
// b, becomes "a\nb" with a literal backslash.
std::string quoted(std::string_view text) {
    std::string line = "\"";
    for (char c : text)
        line += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
    return line + "\"";
}

}  // namespace

DesktopServices::DesktopServices(bool headless, bool trace) : _headless(headless), _trace(trace) {}

// Collects only launchers that have already ended; one still running is not waited for, so
// quitting does not hang on it.
DesktopServices::~DesktopServices() {
    collectLaunchers();
}

// Names are compared by content, and one that matches no branch is ignored. The method pointer
// must not be null.
void DesktopServices::answer(const char* method, const Argument* arguments, size_t count) {
    const std::string_view name(method);
    if (name == "launchTwitterWithMessage" || name == "oauthLaunchTwitterWithMessage") {
        share(textAt(arguments, count, 0), {});
    } else if (name == "launchTwitterWithImage" || name == "oauthLaunchTwitterWithImage") {
        share(textAt(arguments, count, 0), textAt(arguments, count, 1));
    } else if (name == "launchWebView" || name == "showWallAd") {
        openStorePage();
    } else if (name == "rankingShowLeaderBoard") {
        showBestScores();
    }
}

// Text and picture succeed or fail separately, and one notice built up along the way reports both.
// An empty picture path means that only text is shared.
void DesktopServices::share(std::string_view text, std::string_view picture) {
    std::string notice;
    // A headless run touches nothing of the user's beyond its data folder: what would be shared is
    // traced instead.
    if (_headless) {
        report("copyText(" + quoted(text) + ")");
        if (!picture.empty())
            report("savePicture(" + quoted(picture) + ")");
        tell("Headless: the share text and picture are not copied");
        return;
    }
    // The view need not end in a null character, which SDL requires, hence the string copy. SDL
    // returns 0 on success.
    if (SDL_SetClipboardText(std::string(text).c_str()) == 0) {
        report("copyText(" + quoted(text) + ")");
        notice = "The share text is copied to the clipboard";
    } else {
        std::fprintf(stderr, "wexolo: the share text cannot be copied: %s\n", SDL_GetError());
        notice = "The share text could not be copied";
    }
    if (!picture.empty()) {
        const std::string saved = claimSharePicture(picturesFolder());
        if (!saved.empty() && copyFile(std::string(picture), saved)) {
            report("savePicture(" + quoted(saved) + ")");
            notice += "; the picture is saved as " + saved;
        } else {
            std::fprintf(stderr, "wexolo: the shared picture cannot be saved in the pictures folder: %s\n",
                         std::strerror(errno));
            // A failed copy can leave an empty or partial file under the claimed name. It is
            // removed only after errno has been printed, since the removal could change it.
            if (!saved.empty())
                std::remove(saved.c_str());
            notice += "; the picture could not be saved";
        }
    }
    tell(notice);
}

void DesktopServices::openStorePage() {
    const char* url = ShareText::kStoreLink;
    // Traced before the headless test, so both kinds of run leave the same line.
    report("openUrl(" + quoted(url) + ")");
    if (_headless) {
        tell(std::string("The maker's apps: ") + url);
        return;
    }
    // No shell: the address is one argument of its own.
    char program[] = "xdg-open";
    // The argument array takes pointers to writable characters, so the address is copied; the copy
    // must outlive the spawn call.
    std::string address(url);
    char* argv[] = {program, address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Gives the launcher an empty standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number directly, which is why the
    // message below uses error and not errno.
    const int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "wexolo: no browser to open %s: xdg-open: %s\n", url, std::strerror(error));
        tell(std::string("No browser could be opened; the maker's apps: ") + url);
        return;
    }
    // Kept because an ended child stays as a zombie until it is waited for.
    _launchers.push_back(pid);
    tell("The maker's apps open in your browser");
}

void DesktopServices::showBestScores() {
    std::string scores;
    for (int rank = 1; rank <= BestScores::kRanks; ++rank) {
        const int64_t score = BestScores::get(GameMode::Normal, rank);
        // Skips a rank without a score; the others keep their own numbers. With 1200 and 800 in
        // the first two ranks the list reads "1. 1200   2. 800".
        if (score <= 0)
            continue;
        scores += (scores.empty() ? "" : "   ") + std::to_string(rank) + ". " + std::to_string(score);
    }
    tell(scores.empty() ? "No best score yet: clear a stage" : "Best scores   " + scores);
}

// The notice is shown whether or not tracing is on.
void DesktopServices::tell(const std::string& notice) {
    report("notice(" + quoted(notice) + ")");
    showNotice(notice);
}

void DesktopServices::report(const std::string& call) {
    if (_trace)
        writeTraceLine("desktop: " + call);
}

// Waits for each remembered process by its own id, so the exit status of other children is left to
// whoever started them. WNOHANG returns 0 at once for a launcher still running, which then stays
// in the list.
void DesktopServices::collectLaunchers() {
    for (size_t i = 0; i < _launchers.size();) {
        int status = 0;
        const pid_t done = waitpid(_launchers[i], &status, WNOHANG);
        // ECHILD means the process is no longer a child to wait for, so its entry would otherwise
        // stay for good.
        if (done == _launchers[i] || (done < 0 && errno == ECHILD)) {
            // Fills the gap with the last entry and leaves i alone, so the moved entry is checked
            // next: with 10, 11, 12 and 10 ended, the list becomes 12, 11 and 12 is looked at now.
            _launchers[i] = _launchers.back();
            _launchers.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace wexolo
