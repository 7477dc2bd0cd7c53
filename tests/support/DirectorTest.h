#pragma once
// A fixture for scene tests on a director: an offscreen GLES2 view whose frame is its design resolution
// (one pixel per window unit), or a no-render view for a suite's logic-only cases. Either runs an empty
// scene; the director ends after each test. Offscreen frames are captured and read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/scene/Scene.h"

namespace wexolo_test {

// RGBA pixels of one drawn frame, rows bottom-up so that (x, y) are frame pixels, origin lower-left.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    engine::Color4B at(int x, int y) const;
    // Any channel brighter than the black background.
    bool inked(int x, int y, int threshold = 8) const;
    // The smallest rectangle of pixels holding every inked pixel; ZERO when there is none.
    engine::Rect inkBounds(int threshold = 8) const;
};

class DirectorTest : public testing::Test {
protected:
    void TearDown() override { director()->end(); }
    static engine::Director* director() { return engine::Director::getInstance(); }

    // Width × height pixels showing as many window units; no GLES2 context fails the test.
    void openOffscreen(const std::string& name, int width, int height);
    // Width × height window units on a frame of the same size.
    void openNoRender(const std::string& name, int width, int height);
    static void runFrames(int n);
    // Runs frames until `done` holds or `limit` frames have run; the number of frames run.
    template <typename Condition>
    static int runUntil(Condition done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            director()->mainLoop();
            ++frames;
        }
        return frames;
    }
    // Runs one frame on the offscreen view and returns what it drew.
    Frame drawFrame();

    engine::Scene* _scene = nullptr;  // held by the director
};

}  // namespace wexolo_test
