#pragma once
// What the scene graph reaches outside itself, kept on the scene layer so that nodes never look up to
// the director. The scheduler, action manager and event dispatcher are made on first use and never
// destroyed, so nodes released during static destruction still reach them; the director sets the view
// the graph is shown in and the renderer that draws it.

#include "engine/base/Size.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scheduler;

class SceneContext {
public:
    static SceneContext& get();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Neither is owned here: the director holds them and clears them before letting them go.
    void setView(GLView* view) { _view = view; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    GLView* getView() const { return _view; }
    // Null in no-render mode.
    Renderer* getRenderer() const { return _renderer; }
    // The view's design resolution in window units; zero without a view.
    Size getWinSize() const;

private:
    SceneContext();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    GLView* _view = nullptr;
    Renderer* _renderer = nullptr;
};

}  // namespace engine
