#pragma once
// A fixture for game tests that open screens and stages on a phone's frame: the game's search folders
// plus a stage folder the test fills, a fresh settings store, the silent audio player, and every
// attempted host call recorded through the JNI trace hook. After the test all of it is undone and the
// clock the test may have fixed runs again.

#include <string>
#include <vector>

#include "GameDefinitions.h"
#include "Utils/GameClock.h"
#include "Utils/SoundManager.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "support/DirectorTest.h"
#include "support/TempDir.h"

namespace wexolo_test {

// A phone's frame in pixels; the window is 320 units wide and as high as the frame's aspect gives.
struct Screen {
    const char* label;
    int frameWidth;
    int frameHeight;
    bool wide;  // squarer than 2:3
};
inline const Screen kTallScreen{"640x960", 640, 960, false};

class GameSessionTest : public DirectorTest {
protected:
    void SetUp() override {
        std::vector<std::string> paths(kResourceSearchFolders.begin(), kResourceSearchFolders.end());
        paths.push_back(_stageDir.path());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        engine::UserDefault::setFilePath(_storeDir.file("store.sqlite"));
        engine::AudioEngine::setSilent(true);
        engine::JniHelper::setTraceHook([this](const std::string& line) { _hostCalls.push_back(line); });
    }
    void TearDown() override {
        engine::JniHelper::setTraceHook(nullptr);
        DirectorTest::TearDown();
        SoundManager::destroyInstance();
        engine::AudioEngine::end();
        engine::UserDefault::setFilePath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
        GameClock::reset();
    }

    TempDir _storeDir;
    TempDir _stageDir;
    std::vector<std::string> _hostCalls;  // as "host: method(args)"
};

}  // namespace wexolo_test
