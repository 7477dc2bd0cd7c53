#pragma once
// Shared by the geometry tests: error-line capture and size-only textures for no-render mode.

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace geometry_test {

// Collects the error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        lines().clear();
        engine::setLogSink(&record);
    }
    ~ErrorLog() { engine::setLogSink(nullptr); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void record(engine::LogLevel level, const char* line) {
        if (level == engine::LogLevel::Error)
            lines().emplace_back(line);
    }
};

// A w×h texture of one colour; without a GL context it keeps only its size. The caller releases it.
inline engine::Texture2D* makeTexture(int w, int h, bool premultiplied = true) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), w, h, premultiplied);
    return texture;
}

}  // namespace geometry_test
