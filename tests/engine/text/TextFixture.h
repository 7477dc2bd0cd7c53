#pragma once
// Label tests: a no-render director for layout, an offscreen one (frame = design resolution, one pixel
// per unit) whose frames are captured and read back, and fixture paths.

#include <string>

#include "support/DirectorTest.h"

namespace text_test {

inline std::string fixture(const std::string& name) {
    return std::string(WEXOLO_FIXTURES_DIR) + "/text/" + name;
}

class NoRenderLabelTest : public wexolo_test::DirectorTest {
protected:
    void SetUp() override { openNoRender("text", 320, 480); }
};

class OffscreenLabelTest : public wexolo_test::DirectorTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 96;

    void SetUp() override { openOffscreen("text", kWidth, kHeight); }
};

}  // namespace text_test
