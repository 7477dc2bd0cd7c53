#pragma once
// Collects the engine's error lines while alive, so that tests can check a reader logged exactly one.

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace formats_test {

class LogCapture {
public:
    LogCapture() {
        errorLines().clear();
        engine::setLogSink(&LogCapture::sink);
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& errors() const { return errorLines(); }
    void clear() { errorLines().clear(); }

private:
    static std::vector<std::string>& errorLines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void sink(engine::LogLevel level, const char* line) {
        if (level == engine::LogLevel::Error) errorLines().emplace_back(line);
    }
};

}  // namespace formats_test
