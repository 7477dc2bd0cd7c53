/*
 * Redirects the engine's log into one static list while an object lives: the constructor empties
 * the list and installs the sink and the destructor removes it, so two captures at once would
 * share their lines and the first to end would stop both.
 */
#pragma once
// Collects what the engine logs while it lives, so that tests can count error lines.

#include <string>
#include <vector>

#include "engine/base/Log.h"

class LogCapture {
public:
    LogCapture() {
        lines().clear();
        engine::setLogSink(&LogCapture::sink);
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors() const {
        std::vector<std::string> found;
        for (const auto& line : lines()) {
            if (line.first == engine::LogLevel::Error)
                found.push_back(line.second);
        }
        return found;
    }
    void clear() { lines().clear(); }

private:
    // Static because the sink is a plain function with no object to reach.
    static std::vector<std::pair<engine::LogLevel, std::string>>& lines() {
        static std::vector<std::pair<engine::LogLevel, std::string>> all;
        return all;
    }
    static void sink(engine::LogLevel level, const char* line) { lines().emplace_back(level, line); }
};
