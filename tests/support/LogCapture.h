#pragma once
// Records every line the engine logs while it lives, whatever the threshold for standard error, so
// that a test can check what was logged. Captures may nest; each sees every line of its lifetime.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace wexolo_test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // In the order logged: every line, or those of one level.
    std::vector<std::string> lines() const;
    std::vector<std::string> lines(engine::LogLevel level) const;
    std::vector<std::string> errors() const { return lines(engine::LogLevel::Error); }
    // Lines that contain `text`: of any level, or of one.
    size_t count(std::string_view text) const;
    size_t count(std::string_view text, engine::LogLevel level) const;
    bool contains(std::string_view text) const { return count(text) > 0; }
    bool contains(std::string_view text, engine::LogLevel level) const { return count(text, level) > 0; }
    void clear();

private:
    static void sink(engine::LogLevel level, const char* line);
    void record(engine::LogLevel level, const char* line);

    mutable std::mutex _mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> _lines;
};

// Sets the threshold for standard error while it lives.
class ScopedLogThreshold {
public:
    explicit ScopedLogThreshold(engine::LogLevel level) : _saved(engine::logThreshold()) {
        engine::setLogThreshold(level);
    }
    ~ScopedLogThreshold() { engine::setLogThreshold(_saved); }
    ScopedLogThreshold(const ScopedLogThreshold&) = delete;
    ScopedLogThreshold& operator=(const ScopedLogThreshold&) = delete;

private:
    engine::LogLevel _saved;
};

}  // namespace wexolo_test
