/*
 * Runs the engine frame by frame: mainLoop polls the view, puts a pending scene in place, hands
 * queued input to the application and the event dispatcher, steps the scheduler, draws, and drains
 * the autorelease pool. A replacement scene waits in _nextScene until mainLoop picks it up. The
 * scheduler, action manager and dispatcher come from SceneContext, which is also told of the
 * current view and renderer. They outlive end(), which empties and resets them, while the
 * renderer, caches and view are let go in an order that keeps the GL context until last.
 */
#include "engine/app/Director.h"

#include <cmath>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/TransitionScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/internal/Scheduler.h"
#include "engine/render/GLObjectOwner.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/internal/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/ScreenCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/internal/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

namespace {
constexpr double kDefaultAnimationInterval = 1.0 / 60.0;
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler safely.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(SceneContext::get().getScheduler()),
      _actionManager(SceneContext::get().getActionManager()),
      _eventDispatcher(SceneContext::get().getEventDispatcher()) {
    registerActionManager();
}

// Actions advance as a scheduler update, so pausing the director stops them along with the timers.
// end() calls this again because its unscheduleAll takes this entry away with the rest.
void Director::registerActionManager() {
    ActionManager* actionManager = _actionManager;
    _scheduler->scheduleUpdate(actionManager, Scheduler::PRIORITY_SYSTEM, false,
                               [actionManager](float dt) { actionManager->update(dt); });
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view)
        return;
    // The renderer's buffers belong to the old view's context, still alive here.
    destroyRenderer();
    safeAssign(_view, view);
    SceneContext::get().setView(_view);
    const bool gl = _view && _view->isOpenGLReady();
    // Having no view at all leaves rendering enabled; only a view without a ready GL context turns
    // it off.
    Texture2D::setRenderingEnabled(gl || !_view);
    if (!gl)
        return;
    _renderer = new Renderer();
    if (!_renderer->init()) {
        ENGINE_LOG_ERROR("director: %s: cannot start the renderer; nothing will be drawn",
                         _view->getViewName().c_str());
        // The view stays set. With _renderer null, mainLoop goes on stepping the logic, skips
        // drawFrame and answers captures with false.
        destroyRenderer();
        return;
    }
    SceneContext::get().setRenderer(_renderer);
}

bool Director::restoreGLContext() {
    if (!_view || !_view->isOpenGLReady() || !Texture2D::isRenderingEnabled()) {
        ENGINE_LOG_ERROR("director: a GL context to restore into needs a drawing view and a current context");
        return false;
    }
    // The order matters: the lost context's objects are forgotten first, then the cached GL state
    // that described it, and only then are objects made again, so that recreation does not rely on
    // stale state.
    GLObjectOwner::forgetAll();
    GLStateCache::invalidate();
    GLObjectOwner::recreateAll();
    return true;
}

void Director::destroyRenderer() {
    // Cleared before the delete, so that the scene context does not hold a pointer to a dead
    // renderer. Calling this without a renderer is harmless.
    SceneContext::get().setRenderer(nullptr);
    delete _renderer;
    _renderer = nullptr;
}

TextureCache* Director::getTextureCache() const {
    return TextureCache::getInstance();
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const {
    // A 480 x 320 design size with a factor of 2 gives 960 x 640.
    return getWinSize() * _contentScaleFactor;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setContentScaleFactor(float factor) {
    // A refused factor (zero, negative or NaN) changes nothing. Texture2D keeps its own copy, so
    // the two are set together.
    if (ENGINE_VERIFY(factor > 0, "content scale factor must be positive")) {
        _contentScaleFactor = factor;
        Texture2D::setContentScaleFactor(factor);
    }
}

void Director::setAnimationInterval(double seconds) {
    if (ENGINE_VERIFY(seconds > 0, "animation interval must be positive"))
        _animationInterval = seconds;
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!ENGINE_VERIFY(scene != nullptr, "runWithScene of null"))
        return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    // Nothing is running, so the scene is entered here instead of waiting for the next mainLoop.
    safeAssign(_nextScene, scene);
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!ENGINE_VERIFY(scene != nullptr, "replaceScene of null"))
        return;
    safeAssign(_nextScene, scene);
}

bool Director::isTransitionRunning() const {
    // Goes by the type of the running scene, so this stays true after a transition has finished,
    // until the director puts the incoming scene in its place.
    return dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
}

// Expects _nextScene to be set, as both callers ensure. Leaving a transition also comes through
// here: the transition is then `previous` and gets the exit hooks, while the incoming scene is
// already running and is not entered twice.
void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;  // the reference moves to _runningScene below
    if (next == _runningScene) {
        // The scene is already in place and _runningScene holds its own reference, so the pending
        // one is surplus. No hooks run.
        safeRelease(next);
        return;
    }
    auto* transition = dynamic_cast<TransitionScene*>(next);
    Scene* previous = _runningScene;
    if (transition) {
        // The transition takes over the outgoing scene and exits it when it ends.
        transition->setOutScene(previous);
    } else if (previous && previous->isRunning()) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    } else if (previous) {
        // A scene that is not running gets no exit hooks, only its cleanup.
        previous->cleanup();
    }
    // The new scene is in place before the old one is released, so code run by that release finds
    // a valid running scene. An outgoing scene handed to a transition lives on, since the
    // transition retains it.
    _runningScene = next;
    safeRelease(previous);
    // A scene coming out of a transition is already running.
    if (!_runningScene->isRunning()) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// --- frame ---

void Director::mainLoop() {
    if (_view)
        _view->pollEvents();
    if (!_animating) {
        // Handlers may autorelease objects even while stopped, so the pool is still drained. The
        // frame count does not move.
        deliverInput(true);
        AutoreleasePool::current().clear();
        return;
    }
    if (_nextScene)
        setNextScene();
    deliverInput(false);
    // The step is fixed and no clock is read: at the default interval 60 frames hand the scheduler
    // one second, however long they took. Input comes first, so a touch can affect this same step.
    if (!_paused)
        _scheduler->update(static_cast<float>(_animationInterval));
    if (_renderer && _view && _view->isOpenGLReady()) {
        drawFrame();
    } else if (!_captures.empty()) {
        // Without a drawn frame the requests are answered with false, so that nobody waits for a
        // picture that will not come.
        serveCaptures(false);
    }
    AutoreleasePool::current().clear();
    ++_totalFrames;
}

void Director::drawFrame() {
    // Read every frame: a window view's frame changes when it is resized.
    const Rect viewPort = _view->getViewPortRect();
    // Rounded to the nearest pixel, not cut off: an origin of 79.6 becomes 80.
    _renderer->setViewport(static_cast<int>(std::lround(viewPort.origin.x)),
                           static_cast<int>(std::lround(viewPort.origin.y)),
                           static_cast<int>(std::lround(viewPort.size.width)),
                           static_cast<int>(std::lround(viewPort.size.height)));
    _renderer->setProjection(Renderer::orthoProjection(_view->getDesignResolutionSize()));
    _renderer->clear();
    if (_runningScene)
        _runningScene->visit(_renderer, AffineTransform::IDENTITY, 0);
    TextureCache::getInstance()->frameQueued();
    _renderer->render();
    // The pixels must be read before swapBuffers, after which the back buffer's contents are no
    // longer guaranteed.
    if (!_captures.empty())
        serveCaptures(true);
    _view->swapBuffers();
}

void Director::captureNextFrame(const CaptureCallback& callback, const std::string& fullPath) {
    _captures.push_back({callback, fullPath});
}

void Director::serveCaptures(bool drawn) {
    // Callbacks may ask for more captures: those wait for the next frame.
    std::vector<CaptureRequest> requests;
    requests.swap(_captures);
    const Size frame = _view ? _view->getSurfaceSize() : Size::ZERO;
    for (const CaptureRequest& request : requests) {
        bool ok = false;
        if (drawn) {
            ok = captureFramebufferToPng(static_cast<int>(frame.width), static_cast<int>(frame.height),
                                         request.fullPath);
        } else {
            ENGINE_LOG_ERROR("capture: %s: no frame is drawn without a GL view", request.fullPath.c_str());
        }
        if (request.callback)
            request.callback(ok, request.fullPath);
    }
}

// Takes the whole queue, so touches skipped here are dropped, not kept for later. The conditions
// are tested for each event because an earlier handler may have stopped the loop or taken the view
// away. Lifecycle events pass in every case, as long as an application exists.
void Director::deliverInput(bool lifecycleOnly) {
    if (!_view)
        return;
    _view->takeQueuedInput(_input);
    // By index and by value: a handler may end the director, which empties the list.
    for (size_t i = 0; i < _input.size(); ++i) {
        const GLView::InputEvent event = _input[i];
        if (event.kind == GLView::InputEvent::Kind::Lifecycle) {
            Application* application = Application::getInstance();
            if (!application)
                continue;
            if (event.lifecycle == GLView::Lifecycle::EnterBackground) {
                application->deliverEnterBackground();
            } else {
                application->deliverEnterForeground();
            }
            continue;
        }
        // Touches while stopped (in the background) are stale by the time the frame loop restarts.
        if (lifecycleOnly || !_animating || isTransitionRunning() || !_view)
            continue;
        // Converted only now, from frame pixels to window units, so the view's mapping at delivery
        // time applies.
        _eventDispatcher->dispatchTouch(static_cast<int>(event.phase), event.id,
                                        _view->convertFramePointToWindow(event.framePixels), event.pointer);
    }
}

void Director::end() {
    // Answered before the scenes go, since callbacks often belong to them.
    while (!_captures.empty()) {
        // A callback may ask for another capture. It lands in the emptied _captures, and the outer
        // loop answers it with false as well.
        std::vector<CaptureRequest> requests;
        requests.swap(_captures);
        for (const CaptureRequest& request : requests) {
            if (request.callback)
                request.callback(false, request.fullPath);
        }
    }
    if (_runningScene) {
        if (_runningScene->isRunning()) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
        }
        _runningScene->cleanup();
        safeRelease(_runningScene);
    }
    // The pending scene was not entered, so it is released without exit hooks.
    safeRelease(_nextScene);
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.0f);
    registerActionManager();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    // GL objects go while the view's context still exists.
    while (AutoreleasePool::current().size() > 0)
        AutoreleasePool::current().clear();
    destroyRenderer();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    GLProgramCache::destroyInstance();
    if (_view)
        _view->end();
    // The scene context lets go of the view before the last reference held here is released.
    SceneContext::get().setView(nullptr);
    safeRelease(_view);
    // The same state as having no view: textures may again be made for rendering.
    Texture2D::setRenderingEnabled(true);
    Texture2D::setContentScaleFactor(1.0f);
    TextureCache::setDecodingWhenIdle(false);
    _input.clear();
    _contentScaleFactor = 1.0f;
    _animationInterval = kDefaultAnimationInterval;
    _displayStats = false;
    _paused = false;
    _animating = true;
    _totalFrames = 0;
    // Releasing objects may autorelease more; drain until the pool stays empty.
    while (AutoreleasePool::current().size() > 0)
        AutoreleasePool::current().clear();
}

}  // namespace engine
