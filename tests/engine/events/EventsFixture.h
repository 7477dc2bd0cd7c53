/*
 * Gives each test a running director with an empty scene, and helpers that build nodes and
 * listeners and send touches. A touch helper returns only after the director has run a frame, so a
 * test can check results on the next line. The listeners made here write what they receive into
 * the shared journal, which tests compare with an expected list. SetUp() must have run before any
 * helper is used, since they all work on the current director, view or scene.
 */
#pragma once
// A no-render director (640 x 960 frame, 320 x 480 design, 2 pixels a unit) running an empty scene.
// Touches go the real way: queued on the view in frame pixels and delivered by one director frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/NoRenderView.h"
#include "engine/core/Touch.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace events_test {

using Journal = std::vector<std::string>;

class EventsTest : public testing::Test {
public:
    void SetUp() override {
        // These two sizes fix the factor 2 and the height 480 written as plain numbers in touch(),
        // so they have to change together.
        _view = engine::NoRenderView::create("events", 640, 960);
        _view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(_view);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }
    void TearDown() override { director()->end(); }

    // Both accessors are static, so lambdas without captures can use them, and they look the
    // object up on each call instead of keeping a pointer across end().
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // One touch event at a window point, delivered by one frame.
    void touch(engine::GLView::TouchPhase phase, const engine::Vec2& window, int id = 0) {
        // Frame pixels count y downwards from the top, window units upwards from the bottom.
        // Window (10, 10) is queued as (20, 940).
        _view->queueTouch(phase, id, window.x * 2, (480 - window.y) * 2);
        director()->mainLoop();
    }
    void down(const engine::Vec2& p, int id = 0) { touch(engine::GLView::TouchPhase::Began, p, id); }
    void move(const engine::Vec2& p, int id = 0) { touch(engine::GLView::TouchPhase::Moved, p, id); }
    void up(const engine::Vec2& p, int id = 0) { touch(engine::GLView::TouchPhase::Ended, p, id); }
    void cancel(const engine::Vec2& p, int id = 0) { touch(engine::GLView::TouchPhase::Cancelled, p, id); }
    // Takes two frames, one for the press and one for the release, both with finger id 0.
    void tap(const engine::Vec2& p = engine::Vec2(10, 10)) {
        down(p);
        up(p);
    }

    // A touch listener that writes "<name> began|moved|ended|cancelled" and claims when `claim` says.
    engine::EventListenerTouchOneByOne* makeListener(const std::string& name, bool claim, bool swallow) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The callbacks keep a pointer to the fixture's journal, so they must not run after the
        // fixture is gone.
        Journal* journal = &_journal;
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [journal, name, claim](engine::Touch*, engine::Event*) {
            journal->push_back(name + " began");
            // A listener that returns false here gets no moved, ended or cancelled call for that
            // touch.
            return claim;
        };
        listener->onTouchMoved = [journal, name](engine::Touch*, engine::Event*) {
            journal->push_back(name + " moved");
        };
        listener->onTouchEnded = [journal, name](engine::Touch*, engine::Event*) {
            journal->push_back(name + " ended");
        };
        listener->onTouchCancelled = [journal, name](engine::Touch*, engine::Event*) {
            journal->push_back(name + " cancelled");
        };
        return listener;
    }
    engine::EventListenerTouchOneByOne* listenOn(engine::Node* node, const std::string& name,
                                                 bool claim = true, bool swallow = false) {
        engine::EventListenerTouchOneByOne* listener = makeListener(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Negative priorities are asked before the scene graph's listeners and positive ones after
    // them. 0 is refused, and the listener would then come back unregistered.
    engine::EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claim = true,
                                                    bool swallow = false) {
        engine::EventListenerTouchOneByOne* listener = makeListener(name, claim, swallow);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
    // The node belongs to its parent. A test that takes it off and goes on using it must retain it
    // first.
    engine::Node* addNode(engine::Node* parent, int z = 0) {
        engine::Node* node = engine::Node::create();
        parent->addChild(node, z);
        return node;
    }

    engine::NoRenderView* _view = nullptr;
    engine::Scene* _scene = nullptr;
    // SetUp() does not empty this, so tests that run several cases clear it between them.
    Journal _journal;
};

}  // namespace events_test
