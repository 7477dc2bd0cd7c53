#pragma once
// Saving the next drawn frame as a PNG in the writable directory.

#include <functional>
#include <string>

namespace engine {
namespace utils {

// Writes the next frame the director draws (frame pixels, opaque RGB) to
// FileUtils::getWritablePath() + fileName, then calls back with the outcome and that full path.
// `fileName` must be a plain file name: one with '/', '\' or "..", or an empty one, is refused at once
// (false, one error line). Without a GL view the next frame calls back with false.
void captureScreen(const std::function<void(bool succeeded, const std::string& fullPath)>& callback,
                   const std::string& fileName);

}  // namespace utils
}  // namespace engine
