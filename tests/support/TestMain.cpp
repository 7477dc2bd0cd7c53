// Every test process runs headless, with its own writable directory, never touching the user's data,
// and fails a test that hits an engine assertion it did not declare.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "support/AssertionCapture.h"
#include "support/TempDir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new wexolo_test::AssertionListener);
    wexolo_test::TempDir writable;
    setenv("XDG_DATA_HOME", writable.path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::FileUtils::getInstance()->setWritablePath(writable.path());
    engine::FileUtils::getInstance()->setResourceRoot(WEXOLO_RESOURCES_DIR);
    const int result = RUN_ALL_TESTS();
    // Objects a test autoreleased outside a director frame go now, so the leak checker sees only real leaks.
    engine::AutoreleasePool::current().clear();
    return result;
}
