#pragma once
// The process-wide director: owns the scheduler, action manager and event dispatcher, holds the view
// and the running scene, and runs one fixed 1/60-s frame per mainLoop().

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/core/GLView.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // Made (and owned) when a view with a GL context is set; null in no-render mode. Its draw
    // statistics describe the last drawn frame.
    Renderer* getRenderer() const { return _renderer; }
    TextureCache* getTextureCache() const;

    // --- view and sizes ---
    // Retains the view. A view with a GL context gets a renderer; one without turns rendering off
    // (textures then keep only their sizes).
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    // The view's GL context was lost and a new one is current on this thread (a phone's GL view loses
    // its context in the background): every GL object the engine owns is made again from what it keeps
    // in memory or reads from disk, so the next frame is the picture the lost context would have drawn.
    // False, with one error line, when no view draws or no context is current.
    bool restoreGLContext();
    // The design resolution in window units (zero without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Texture pixels per window unit of the artwork; 1 by default. Frames and sprites made afterwards
    // measure textures in points = pixels ÷ this factor.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // The logic frame length in seconds; every frame advances by exactly this much (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // --- scenes ---
    // The first scene starts at once; with a scene already running this is replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; the last request of a frame wins.
    void replaceScene(Scene* scene);
    // During a transition this is the transition scene.
    Scene* getRunningScene() const { return _runningScene; }
    // Outgoing scenes are always cleaned up when they are replaced.
    bool isSendCleanupToScene() const { return true; }
    // True while the running scene is a transition; touches are ignored then.
    bool isTransitionRunning() const;

    // --- frame loop ---
    // Stops the scheduler step (timers, actions, physics); input is still delivered.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // A stopped director runs no frames: mainLoop only delivers lifecycle notifications, so that the
    // application can come back from the background.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimationRunning() const { return _animating; }
    // One frame: pending scene change, queued input, scheduler step (unless paused), drawing (when a
    // renderer and a GL view exist: clear, visit the running scene, render, captures, swap), then the
    // autorelease pool is drained.
    void mainLoop();
    // Frames run since the start (or the last end()).
    unsigned int getTotalFrames() const { return _totalFrames; }

    // --- capture ---
    using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;
    // Writes the next drawn frame (frame pixels, opaque) to `fullPath` as a PNG, then calls back. Without
    // a GL view the next frame calls back with false.
    void captureNextFrame(const CaptureCallback& callback, const std::string& fullPath);

    // Tears everything down: the running and pending scenes (with cleanup), every timer, action and
    // listener, pending captures (called back with false), the renderer, the sprite-frame, texture and
    // program caches, the view, the autorelease pool; settings return to their defaults.
    void end();

private:
    Director();

    void setNextScene();
    void deliverInput(bool lifecycleOnly);
    void registerActionManager();
    void destroyRenderer();
    void drawFrame();
    // Answers every pending capture from the frame just drawn (or with false when none is drawn).
    void serveCaptures(bool drawn);

    struct CaptureRequest {
        CaptureCallback callback;
        std::string fullPath;
    };

    // The scene graph's own, from its SceneContext.
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;   // owned
    GLView* _view = nullptr;         // retained
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    std::vector<GLView::InputEvent> _input;
    std::vector<CaptureRequest> _captures;
    float _contentScaleFactor = 1.0f;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;
    bool _paused = false;
    bool _animating = true;
    unsigned int _totalFrames = 0;
};

}  // namespace engine
