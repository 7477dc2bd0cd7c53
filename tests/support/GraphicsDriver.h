#pragma once
// How tests bring up GL: whatever loads the driver keeps it resident, so that the leak checker sees
// exactly the memory of our code.

#include <gtest/gtest.h>

#include <string>

namespace engine {
class OffscreenView;
}

namespace wexolo_test {

// Mesa keeps some allocations in its driver's globals for the life of the process, and unloads the driver
// when the last context goes; the leak checker would then report them as lost. Call this once a GL
// context exists: every library loaded by then stays resident, so the check stays exact for our code.
void keepGraphicsDriverResident();

// An offscreen view of frameW × frameH pixels showing designW × designH window units, made the
// director's view, with the driver kept resident. Null (with the view's error line) when no GLES2
// context can be had.
engine::OffscreenView* openOffscreenView(const std::string& name, int frameW, int frameH, float designW,
                                         float designH);

// For a binary whose views come and go: SDL's video (the `driver` given, or the display's own when null)
// and its GL library stay loaded for the whole process instead of being loaded again for each view.
class ResidentVideo : public ::testing::Environment {
public:
    explicit ResidentVideo(const char* driver) : _driver(driver) {}
    void SetUp() override;
    void TearDown() override;

private:
    const char* _driver = nullptr;
    bool _video = false;
    bool _library = false;
};

}  // namespace wexolo_test
