/*
 * Checks the requested name, then queues a capture with the director under the writable directory.
 * A refused name is answered before this function returns, while an accepted one is answered
 * during a later frame, so callers must cope with both timings.
 */
#include "engine/app/CaptureScreen.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace engine {
namespace utils {

void captureScreen(const std::function<void(bool succeeded, const std::string& fullPath)>& callback,
                   const std::string& fileName) {
    const bool plain = !fileName.empty() && fileName.find('/') == std::string::npos &&
                       fileName.find('\\') == std::string::npos && fileName.find("..") == std::string::npos;
    if (!plain) {
        ENGINE_LOG_ERROR("capture: '%s' is not a plain file name in the writable directory",
                         fileName.c_str());
        if (callback)
            callback(false, std::string());
        return;
    }
    Director::getInstance()->captureNextFrame(callback,
                                              FileUtils::getInstance()->getWritablePath() + fileName);
}

}  // namespace utils
}  // namespace engine
