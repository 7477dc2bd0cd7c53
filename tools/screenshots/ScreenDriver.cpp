#include "ScreenDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/OffscreenView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrameSeconds = 1.0f / 60;

engine::Director* director() {
    return engine::Director::getInstance();
}

}  // namespace

ScreenDriver::ScreenDriver(Setup setup) : _setup(std::move(setup)) {}

// Also runs after an open() that failed half way, so the application may be null and the data
// folder unset. The folder goes last, once the user defaults that keep their store in it are
// destroyed.
ScreenDriver::~ScreenDriver() {
    director()->end();
    _application.reset();
    SoundManager::destroyInstance();
    engine::AudioEngine::end();
    engine::UserDefault::destroyInstance();
    if (!_dataDir.empty()) {
        // The error_code overload does not report a failed removal by throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(_dataDir, ignored);
    }
}

bool ScreenDriver::open(const std::function<void()>& beforeLaunch) {
    std::string pattern = (fs::temp_directory_path() / "wexolo-screenshots-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer and the X at the very end
    // of the pattern.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "screenshots: cannot make a temporary data directory\n");
        return false;
    }
    // The trailing slash matters: "store.sqlite" and "stages" are appended directly.
    _dataDir = pattern + "/";
    std::error_code error;
    fs::create_directories(_setup.outputDir, error);
    // The error is tested and not the return value, which is false as well when the folder already
    // exists.
    if (error) {
        std::fprintf(stderr, "screenshots: cannot make %s: %s\n", _setup.outputDir.c_str(),
                     error.message().c_str());
        return false;
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(_setup.resources);
    files->setWritablePath(_dataDir);
    // Set before beforeLaunch runs, so that the progress it saves goes to the fresh store from
    // which the game then starts.
    engine::UserDefault::setFilePath(_dataDir + "store.sqlite");
    engine::AudioEngine::init(engine::AudioEngine::Backend::Silent);
    if (beforeLaunch)
        beforeLaunch();

    _view = engine::OffscreenView::create("Wexolo screenshots", _setup.frameWidth, _setup.frameHeight);
    if (!_view) {
        std::fprintf(stderr, "screenshots: no offscreen GLES2 view of %dx%d\n", _setup.frameWidth,
                     _setup.frameHeight);
        return false;
    }
    director()->setOpenGLView(_view);
    _application = std::make_unique<GameApplication>();
    if (!_application->deliverLaunch()) {
        std::fprintf(stderr, "screenshots: the game did not launch\n");
        return false;
    }
    // The launch set the game's own search folders; the stage stand-ins come after them.
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(_dataDir + "stages");
    files->setSearchPaths(paths);
    return true;
}

// Needs an open() that succeeded, for the data folder and the search path. Stage 7 becomes
// "data/stage_07.tmx". A failed copy is only printed, so the caller learns of it when the stage
// does not load.
void ScreenDriver::provideStage(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
    if (engine::FileUtils::getInstance()->isFileExist(name))
        return;
    const fs::path target = fs::path(_dataDir) / "stages" / name;
    const fs::path source = _setup.stageStandIn;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        std::fprintf(stderr, "screenshots: no stand-in for %s: %s\n", name, error.message().c_str());
    else
        std::fprintf(stderr, "screenshots: %s is not among the resources; using %s\n", name,
                     source.string().c_str());
}

void ScreenDriver::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        director()->mainLoop();
}

void ScreenDriver::runSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.3 s is 18 frames, even if the float division lands
    // just under 18.
    runFrames(static_cast<int>(seconds / kFrameSeconds + 0.5f));
}

bool ScreenDriver::runUntil(const std::function<bool()>& done, float maxSeconds) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // test after the loop covers the last frame, and also a limit of zero.
    for (float elapsed = 0; elapsed < maxSeconds; elapsed += kFrameSeconds) {
        if (done())
            return true;
        director()->mainLoop();
    }
    return done();
}

void ScreenDriver::tap(const engine::Vec2& window) {
    // Window units to frame pixels, origin top-left, y down.
    const float scale = _view->getScaleX();
    const float height = director()->getWinSize().height;
    const float x = window.x * scale;
    // Window y grows upwards and frame y downwards, hence the flip. With a window height of 480
    // and a scale of 2, the point (20, 20) becomes (40, 920).
    const float y = (height - window.y) * scale;
    _view->queueTouch(engine::GLView::TouchPhase::Began, 1, x, y);
    // One frame between down and up lets the game see the press before the release; the frame
    // after the release lets it react before tap() returns.
    runFrames(1);
    _view->queueTouch(engine::GLView::TouchPhase::Ended, 1, x, y);
    runFrames(1);
}

// True says that the tap was sent, not that the node responded; callers check the effect
// themselves.
bool ScreenDriver::tapOn(const engine::Node* node) {
    if (!node)
        return false;
    tap(middleOf(node));
    return true;
}

engine::Vec2 ScreenDriver::middleOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // The content size is in the node's own space, so the conversion brings in the position and
    // scale of the node and its ancestors.
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool ScreenDriver::capture(const std::string& name) {
    const std::string path = (fs::path(_setup.outputDir) / (name + ".png")).string();
    bool written = false;
    // This only requests the capture; the main loop step below draws the frame and reports back.
    // The flag starts as false, so a frame without a report counts as a failure.
    director()->captureNextFrame([&written](bool ok, const std::string&) { written = ok; }, path);
    director()->mainLoop();
    if (!written) {
        std::fprintf(stderr, "screenshots: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("screenshots: wrote %s\n", path.c_str());
    return true;
}
