#pragma once
// Runs the whole game as the host does: a no-render view of a device's frame, the application, and the
// engine's notifications; then frames, touches and the lifecycle go through the view's queue, so the
// director delivers them as on the device. A fresh settings store, the silent audio player and a fixed
// calendar time per test; every host call is recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "Utils/GameClock.h"
#include "Utils/SoundManager.h"
#include "engine/app/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NoRenderView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/native/HostCallRecorder.h"
#include "support/DirectorTest.h"
#include "support/TempDir.h"

namespace wexolo_test {

class AppTest : public DirectorTest {
protected:
    static constexpr int64_t kLaunchTime = 1'700'000'000;

    void SetUp() override {
        engine::UserDefault::setFilePath(_storeDir.file("store.sqlite"));
        engine::AudioEngine::setSilent(true);
        GameClock::set(kLaunchTime);
    }
    void TearDown() override {
        DirectorTest::TearDown();
        _application.reset();
        SoundManager::destroyInstance();
        engine::AudioEngine::end();
        engine::UserDefault::setFilePath("");
        engine::FileUtils::getInstance()->setSearchPaths({});
        GameClock::reset();
    }

    // The host has made a view of `width` x `height` device pixels; the engine reports the launch.
    bool launch(float width, float height) {
        _view = engine::NoRenderView::create("app", width, height);
        director()->setOpenGLView(_view);
        _application = std::make_unique<GameApplication>();
        return _application->deliverLaunch();
    }

    static engine::Scene* runningScene() { return director()->getRunningScene(); }
    // Runs frames until the running scene is a `T` with no transition over it; null after `limit`.
    template <typename T>
    static T* runUntilScene(int limit = 240) {
        runUntil([] { return dynamic_cast<T*>(runningScene()) && !director()->isTransitionRunning(); },
                 limit);
        return director()->isTransitionRunning() ? nullptr : dynamic_cast<T*>(runningScene());
    }

    // --- input through the view ---
    // A touch at a point in window units, queued as the device's pixels (origin top-left, y down).
    void queueTouch(engine::GLView::TouchPhase phase, const engine::Vec2& window) {
        const engine::Vec2 frame = _view->convertWindowPointToFrame(window);
        _view->queueTouch(phase, 1, frame.x, frame.y);
    }
    // Down and up in one frame.
    void tap(const engine::Vec2& window) {
        queueTouch(engine::GLView::TouchPhase::Began, window);
        queueTouch(engine::GLView::TouchPhase::Ended, window);
        runFrames(1);
    }
    // A tap on the centre of `node` as it lies on the screen.
    void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    void goToBackground() {
        _view->queueLifecycle(engine::GLView::Lifecycle::EnterBackground);
        runFrames(1);
    }
    void comeBack() {
        _view->queueLifecycle(engine::GLView::Lifecycle::EnterForeground);
        runFrames(1);
    }

    // --- the scene graph ---
    // Every node under `root` (itself included) that is a `T`, depth first.
    template <typename T>
    static std::vector<T*> findAll(engine::Node* root) {
        std::vector<T*> found;
        collect(root, found);
        return found;
    }

    TempDir _storeDir;
    engine::NoRenderView* _view = nullptr;
    std::unique_ptr<GameApplication> _application;
    HostCallRecorder _host;

private:
    template <typename T>
    static void collect(engine::Node* node, std::vector<T*>& found) {
        if (!node)
            return;
        if (auto* match = dynamic_cast<T*>(node))
            found.push_back(match);
        for (engine::Node* child : node->getChildren())
            collect(child, found);
    }
};

}  // namespace wexolo_test
