/*
 * Takes the game from launch to its title, and halts and restarts it as the app leaves and
 * returns. The launch goes in dependent steps: view, design resolution, search folders, window
 * size for the host, sounds, sprite sheets, title. Without a view or a title it ends with false.
 * The background and foreground handlers are a pair: what the second resumes depends on whether a
 * stage is in play.
 */
#include "GameApplication.h"

#include <string>
#include <vector>

#include "GameDefinitions.h"
#include "Native/NativeInterface.h"
#include "Navigation/Navigator.h"
#include "Utils/GameClock.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/OwnView.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr const char* kViewName = "Quibra Game";
// The frame of the view made here when the host has made none: a 720 x 1280 phone at half size.
constexpr int kOwnViewWidth = 360;
constexpr int kOwnViewHeight = 640;
constexpr double kFrameInterval = 0.016666666666666666;
constexpr float kPortraitDesignWidth = 320.0f;
constexpr float kPortraitDesignHeight = 480.0f;
// Pictures are drawn at twice the design resolution.
constexpr float kPortraitArtworkHeight = 960.0f;
constexpr float kLandscapeArtworkHeight = 640.0f;

void useResourceSearchFolders() {
    engine::FileUtils::getInstance()->setSearchPaths(
        std::vector<std::string>(kResourceSearchFolders.begin(), kResourceSearchFolders.end()));
}

std::vector<std::string> startupSpriteSheets() {
    return std::vector<std::string>(kStartupSpriteSheets.begin(), kStartupSpriteSheets.end());
}

}  // namespace

// Sets the search folders itself because it runs ahead of the launch, and the sheets are named by
// bare file name. It takes the same sheet list the launch adds later, so the decoded pictures are
// the ones needed there.
void GameApplication::prefetchLaunchImages() {
    useResourceSearchFolders();
    engine::SpriteFrameCache::getInstance()->prefetchSpriteFramesWithFiles(startupSpriteSheets());
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::createOwnView(kViewName, kOwnViewWidth, kOwnViewHeight);
        if (!view) {
            ENGINE_LOG_ERROR("app: no view to run the game in");
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    const engine::Size& frame = view->getFrameSize();
    // A square frame counts as landscape. A 720 x 1280 frame is portrait, so the design is 320 x
    // 480 and the content scale 960 / 480 = 2; landscape gives 640 / 320 = 2 as well.
    bool portrait = frame.width < frame.height;
    engine::Size design = portrait ? engine::Size(kPortraitDesignWidth, kPortraitDesignHeight)
                                   : engine::Size(kPortraitDesignHeight, kPortraitDesignWidth);
    director->setContentScaleFactor((portrait ? kPortraitArtworkHeight : kLandscapeArtworkHeight) /
                                    design.height);
    view->setDesignResolutionSize(design.width, design.height);

    useResourceSearchFolders();

    // Read after the design resolution is set, since the window size follows from it; the host is
    // told this size, not the frame's.
    engine::Size window = director->getWinSize();
    ENGINE_LOG("windowSize %f x %f", window.width, window.height);
    setWindowSize(window.width, window.height);

    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* music : kStartupMusic)
        audio->preloadBackgroundMusic(music);
    for (const char* effect : kStartupEffects)
        audio->preloadEffect(effect);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(startupSpriteSheets());

    PrivateUserDefault::setShowAdTime(static_cast<int>(GameClock::now()));

    if (!Navigator::runTitle()) {
        ENGINE_LOG_ERROR("app: the title could not be built");
        return false;
    }
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // Comes first, so the stage is paused before the director and the sound stop.
    Navigator::pauseStageInPlay();
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();
    SoundManager::getInstance()->pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    if (!Navigator::isStageInPlay()) {
        director->resume();
        SoundManager::getInstance()->resumeAll();
    }
    // Undoes stopAnimation in either case, so frames run again even when the director is left
    // paused for a stage in play.
    director->startAnimation();
}
