#pragma once
// Records the engine's error lines while it lives, so that a test can check what was logged.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace wexolo_test {

class ErrorLines {
public:
    ErrorLines() {
        recorded().clear();
        engine::setLogSink(&ErrorLines::sink);
    }
    ~ErrorLines() { engine::setLogSink(nullptr); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& lines() const { return recorded(); }

private:
    static std::vector<std::string>& recorded() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void sink(engine::LogLevel level, const char* line) {
        if (level == engine::LogLevel::Error)
            recorded().emplace_back(line);
    }
};

}  // namespace wexolo_test
