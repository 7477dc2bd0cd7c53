/*
 * Fans the engine's log lines out to the captures alive at that moment, each keeping its own list
 * of level and text. The first capture installs the shared sink and the last one to go removes it,
 * so nested captures can end in any order. Queries copy or count under the capture's own lock,
 * which lets a test read while another thread logs.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace wexolo_test {

namespace {

// The live captures; the engine's single sink hands each line to all of them.
std::mutex gCapturesMutex;
std::vector<LogCapture*> gCaptures;

}  // namespace

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    gCaptures.push_back(this);
    // Later captures find the sink already installed and only join the list.
    if (gCaptures.size() == 1)
        engine::setLogSink(&LogCapture::sink);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    gCaptures.erase(std::remove(gCaptures.begin(), gCaptures.end(), this), gCaptures.end());
    // Sets no sink rather than restoring an earlier one, so a sink installed by other code before
    // the first capture does not come back.
    if (gCaptures.empty())
        engine::setLogSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> found;
    for (const auto& line : _lines)
        found.push_back(line.second);
    return found;
}

std::vector<std::string> LogCapture::lines(engine::LogLevel level) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> found;
    for (const auto& line : _lines) {
        if (line.first == level)
            found.push_back(line.second);
    }
    return found;
}

size_t LogCapture::count(std::string_view text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [text](const auto& line) {
        return line.second.find(text) != std::string::npos;
    }));
}

size_t LogCapture::count(std::string_view text, engine::LogLevel level) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [text, level](const auto& line) {
        return line.first == level && line.second.find(text) != std::string::npos;
    }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

void LogCapture::sink(engine::LogLevel level, const char* line) {
    // Held while the line is handed out, so a capture cannot leave the list and be destroyed in
    // the middle of the loop. Each capture's own lock is taken inside this one; code reached from
    // here must not create or destroy a capture, as that would wait on this same lock.
    std::lock_guard<std::mutex> lock(gCapturesMutex);
    for (LogCapture* capture : gCaptures)
        capture->record(level, line);
}

void LogCapture::record(engine::LogLevel level, const char* line) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.emplace_back(level, line);
}

}  // namespace wexolo_test
