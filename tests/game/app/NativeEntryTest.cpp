// The host's native entry, in a child process of its own, since the application it makes lives until
// the process ends.

#include <gtest/gtest.h>

#include <cstdlib>

#include "GameApplication.h"
#include "Native/NativeMain.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"

namespace {

TEST(NativeEntry, LogsUnderMainAndMakesTheOneApplicationWithoutLaunchingIt) {
    EXPECT_EXIT(
        {
            engine::setLogThreshold(engine::LogLevel::Debug);
            wexolo_main();
            engine::Application* made = engine::Application::getInstance();
            wexolo_main();
            const bool one =
                dynamic_cast<GameApplication*>(made) && engine::Application::getInstance() == made;
            std::exit(one && !made->hasLaunched() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "D/main: ");
}

}  // namespace
