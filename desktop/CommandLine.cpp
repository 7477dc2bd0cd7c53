/*
 * Turns the argument strings into a filled Options or one error message, and holds the usage and
 * help texts. The parser walks the arguments once from left to right, and small lambdas made anew
 * for each argument share its split name, its inline value and the loop index. Number and size
 * texts go through two strict helpers that accept the whole text or refuse it. The first bad
 * argument ends the walk, so the options beside an error may be half filled and are meaningful
 * only when the error is empty.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

namespace wexolo {
namespace {

// The largest window side we ask SDL for; beyond it no driver makes a surface. Below the smallest the
// letterboxed game is too small to touch; the window cannot be made smaller either.
constexpr int kMaxWindowSide = 16384;
// Equal to 2^32 - 1, so this constant and the parsing into long rely on a 64-bit long.
constexpr long kMaxFrames = 4294967295;  // the frame counter of a script

// Accepts plain decimal digits only, so a result is never negative. The sign test is needed
// because from_chars would read "-5" as a number. On false, value may still have changed: "12x"
// stores 12 before it is refused, so callers must not use it then.
bool parseInteger(std::string_view text, long& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // An overflow sets error, and a stop short of the end means trailing characters, as in
    // "800x2".
    return error == std::errc() && stop == end;
}

// Splits at the first lower-case x: "450x800" gives 450 and 800, while "450x800x2" fails because
// "800x2" is no integer. The outputs are written only after both sides pass, so a refused size
// leaves the defaults in place.
bool parseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h))
        return false;
    // Checked while the values are still long, so the casts to int below cannot lose anything.
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// When an option is repeated, the later value replaces the earlier one.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    Options& o = result.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Options that take a value read the next argument; "--name=value" is accepted too.
        std::string value;
        bool hasInlineValue = false;
        std::string option = name;
        // The rfind from position 0 is a prefix test. Only the first equals sign splits, so
        // "--script=a=b" yields the option "--script" and the value "a=b"; an argument without the
        // leading dashes stays whole.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            option = name.substr(0, eq);
            value = name.substr(eq + 1);
            hasInlineValue = true;
        }
        // The next argument is no value when it is an option itself ("--script --data-dir X" lacks
        // the script); a value that starts with "--" can still be given as "--name=--value".
        std::string missing;
        // Captures the loop index by reference: taking the next argument advances it, so the loop
        // does not read that value again as an option. A value with a single dash, such as "-5",
        // passes here and is left to the option's own check.
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= arguments.size())
                return false;
            if (arguments[i + 1].rfind("--", 0) == 0) {
                missing = ", not the option '" + arguments[i + 1] + "'";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        // Refuses an empty text, as in "--script=", because an empty string in Options stands for
        // an option that was not given.
        auto takeText = [&](std::string& out) -> bool {
            if (!takeValue(out))
                return false;
            return !out.empty();
        };
        // Reads missing at the time of the call, after takeValue may have filled it, so the
        // message can end as "--script needs a file, not the option '--data-dir'".
        auto fail = [&result, &missing](const std::string& message) {
            result.error = message + missing;
            return result;
        };
        // Refuses "--mute=1" and the like. It only ever sets true, so repeating a flag changes
        // nothing.
        auto flag = [&](bool& out) {
            if (hasInlineValue)
                return false;
            out = true;
            return true;
        };

        if (option == "--help" || option == "-h") {
            if (!flag(o.help))
                return fail("--help takes no value");
        } else if (option == "--headless") {
            if (!flag(o.headless))
                return fail("--headless takes no value");
        } else if (option == "--mute") {
            if (!flag(o.mute))
                return fail("--mute takes no value");
        } else if (option == "--trace-host") {
            if (!flag(o.traceHost))
                return fail("--trace-host takes no value");
        } else if (option == "--trace-sound") {
            if (!flag(o.traceSound))
                return fail("--trace-sound takes no value");
        } else if (option == "--size") {
            std::string text;
            // The upper bound is written out in this message, so it has to change together with
            // kMaxWindowSide.
            if (!takeValue(text) || !parseSize(text, o.windowWidth, o.windowHeight))
                return fail("--size needs WIDTHxHEIGHT in pixels, each " + std::to_string(kMinWindowSide) +
                            " to 16384 (e.g. 450x800)");
        } else if (option == "--stage") {
            std::string text;
            long stage = 0;
            // The tests run in this order because each needs the one before: there must be a
            // value, then a number, then a number in range. The message spells out the bounds held
            // by kFirstStage and kLastStage.
            if (!takeValue(text) || !parseInteger(text, stage) || stage < kFirstStage || stage > kLastStage)
                return fail("--stage needs a stage number from 1 to 50");
            o.stage = static_cast<int>(stage);
        } else if (option == "--frames") {
            std::string text;
            long frames = 0;
            if (!takeValue(text))
                return fail("--frames needs a whole number of frames");
            // Tells a number that is too large from a text that is no number. Twenty nines
            // overflow long and make parseInteger fail, yet being all digits they are reported as
            // too many, as is 4294967296, which parses but exceeds the limit.
            const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (number && (!parseInteger(text, frames) || frames > kMaxFrames))
                return fail("--frames " + text + " is too many: at most 4294967295");
            // Reached with "0", which is a number below the minimum, and with texts such as "-5",
            // "1.5" or an empty value.
            if (!number || frames < 1)
                return fail("--frames needs a whole number of frames, at least 1, not '" + text + "'");
            o.frames = frames;
        } else if (option == "--script") {
            if (!takeText(o.scriptFile))
                return fail("--script needs a file");
        } else if (option == "--record") {
            if (!takeText(o.recordFile))
                return fail("--record needs a file");
        } else if (option == "--screenshot") {
            if (!takeText(o.screenshotFile))
                return fail("--screenshot needs a file");
        } else if (option == "--data-dir") {
            if (!takeText(o.dataDir))
                return fail("--data-dir needs a folder");
        } else if (option == "--resources") {
            if (!takeText(o.resourcesDir))
                return fail("--resources needs a folder or a zip archive");
        } else {
            // Shows the argument as typed, with its inline value. A bare word that no option took
            // as its value ends here too.
            return fail("unknown option '" + name + "'");
        }
    }
    // Can be tested only after the loop, since the two options may come in either order. The first
    // condition lets a command line with neither option through, where both names are empty and
    // therefore equal.
    if (!o.scriptFile.empty() && o.scriptFile == o.recordFile) {
        result.error = "--record would overwrite the --script file";
        return result;
    }
    return result;
}

// A string literal that lives as long as the program; the caller must not free it.
const char* usageLine() {
    return "usage: wexolo [--size WxH] [--stage N] [--headless] [--frames N] [--script FILE] [--record FILE]"
           " [--screenshot FILE] [--data-dir DIR] [--resources DIR] [--mute] [--trace-host] [--trace-sound] "
           "[--help]";
}

// The defaults and the stage range are repeated here as plain text, so a change to Options or to
// the stage constants has to be made here as well.
const char* helpText() {
    return "Wexolo: set one bomb, roll every ball into the goal.\n"
           "\n"
           "  --size WxH         window size in pixels (default 450x800)\n"
           "  --stage N          start straight in stage N (1 to 50) with its help picture\n"
           "  --headless         no window: draw offscreen, no sound device, run as fast as possible\n"
           "  --frames N         quit after N frames (60 frames are one second of play)\n"
           "  --script FILE      play the timed input in FILE (lines 'FRAME down|move|up X Y',\n"
           "                     'FRAME background', 'FRAME foreground', 'FRAME screenshot FILE')\n"
           "  --record FILE      write this run's input to FILE in the --script format\n"
           "  --screenshot FILE  write the last frame to FILE as a PNG\n"
           "  --data-dir DIR     keep saved progress and settings in DIR\n"
           "                     (default $XDG_DATA_HOME/wexolo, else ~/.local/share/wexolo)\n"
           "  --resources DIR    the game's Resources folder, or a zip archive of it\n"
           "                     (default: found next to the program)\n"
           "  --mute             no sound\n"
           "  --trace-host       print every call to the host as 'host: name(args)' on standard output\n"
           "  --trace-sound      print every call that reaches the audio engine as 'sound: name(args)'\n"
           "  --help             this text\n"
           "\n"
           "The left mouse button is the finger: the bomb goes where it is pressed (a finger on a touch\n"
           "screen sets it a little above itself, to be seen). A see-through bomb stands where no bomb\n"
           "may go: too near a ball, off the floor or on a red area.\n"
           "Escape is the phone's back button; F11 or Alt+Enter switches full screen.\n";
}

}  // namespace wexolo
