/*
 * Keeps one stdio file open for the whole run and appends a formatted line per event. A failed
 * write or close sets _failed, which blocks further records and outlasts close() until the next
 * successful open, so the owner can still ask afterwards.
 */
#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace wexolo {

InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& path, int windowWidth, int windowHeight, std::string& error) {
    close();
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    _failed = false;
    if (std::fprintf(_file, "# wexolo input, recorded at --size %dx%d\n", windowWidth, windowHeight) < 0 ||
        std::fflush(_file) != 0) {
        // The message is built before close(), whose own calls may overwrite errno.
        error = path + ": " + std::strerror(errno);
        close();
        return false;
    }
    return true;
}

void InputRecorder::record(const ScriptEvent& event) {
    if (!_file || _failed)
        return;
    const std::string line = formatScriptEvent(event) + "\n";
    if (std::fputs(line.c_str(), _file) < 0 || std::fflush(_file) != 0)
        _failed = true;
}

void InputRecorder::close() {
    if (!_file)
        return;
    if (std::fclose(_file) != 0)
        _failed = true;
    _file = nullptr;
}

}  // namespace wexolo
