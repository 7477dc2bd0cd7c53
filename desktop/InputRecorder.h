#pragma once
// Writes a run's input as a script while it happens, one flushed line per event, so that even a run
// that is killed leaves the input up to that moment.

#include <cstdio>
#include <string>

#include "InputScript.h"

namespace wexolo {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) `path` and writes a comment naming the frame size in pixels, which a replay
    // needs to match (it sets the window height in window units). False, with `error` set, when the file
    // cannot be written.
    bool open(const std::string& path, int windowWidth, int windowHeight, std::string& error);
    bool isOpen() const { return _file != nullptr; }
    void record(const ScriptEvent& event);
    // True once a write has failed; the events after it are lost.
    bool hasFailed() const { return _failed; }
    void close();

private:
    std::FILE* _file = nullptr;
    bool _failed = false;
};

}  // namespace wexolo
