#pragma once
// Plays a game scene in the director as a player does: the scene of a stage runs, and touches go
// through the fixture's no-render view, so the real dispatcher delivers them.

#include "Door/GameDoor.h"
#include "Game/Scene/GameScene.h"
#include "GameDefinitions.h"
#include "engine/app/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/NoRenderView.h"

namespace wexolo_test {

class StageDriver {
protected:
    // Runs a new game scene of `stage` in the director and lets its first frame pass; null when it
    // could not be built.
    static GameScene* runStage(int stage, bool isHelp = false, GameMode mode = GameMode::Normal) {
        if (!GameDoor::startStage(stage, isHelp, mode))
            return nullptr;
        engine::Director::getInstance()->mainLoop();
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }

    // A touch in window units, queued on the view as frame pixels (origin top-left, y down) and
    // delivered by the next frame.
    void queueTouch(engine::GLView::TouchPhase phase, const engine::Vec2& window, int id = 1) {
        GameDoor::touch(phase, window, id);
    }
    // Down and up in one frame.
    void tap(const engine::Vec2& window) {
        queueTouch(engine::GLView::TouchPhase::Began, window);
        queueTouch(engine::GLView::TouchPhase::Ended, window);
        engine::Director::getInstance()->mainLoop();
    }
    // The first lifted touch: play starts.
    void startPlay() { tap(engine::Vec2(160, 240)); }

    engine::NoRenderView* _view = nullptr;  // the fixture's view, set when it opens one
};

}  // namespace wexolo_test
