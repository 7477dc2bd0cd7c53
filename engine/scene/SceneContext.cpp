/*
 * Holds the single scheduler, action manager and event dispatcher, made together on the first
 * get(), and reports the view's design size, or zero while there is no view.
 */
#include "engine/scene/internal/SceneContext.h"

#include "engine/core/GLView.h"
#include "engine/core/internal/Scheduler.h"
#include "engine/scene/internal/ActionManager.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

SceneContext& SceneContext::get() {
    // Never destroyed, like the objects it holds.
    static SceneContext* context = new SceneContext();
    return *context;
}

SceneContext::SceneContext()
    : _scheduler(Scheduler::create()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {
    // Unlike the two made with new, the scheduler comes from create(), so the context takes its
    // own reference.
    _scheduler->retain();
}

Size SceneContext::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size::ZERO;
}

}  // namespace engine
