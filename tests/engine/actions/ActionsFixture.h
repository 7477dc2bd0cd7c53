#pragma once
// A running no-render director with an empty scene; frames are real director frames of 1/60 s.

#include <gtest/gtest.h>

#include "engine/actions/ActionInterval.h"
#include "engine/app/Director.h"
#include "engine/core/NoRenderView.h"
#include "engine/scene/internal/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actions_test {

class ActionsTest : public testing::Test {
protected:
    void SetUp() override {
        auto* view = engine::NoRenderView::create("actions", 320, 480);
        view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(view);
        _scene = engine::Scene::create();
        director()->runWithScene(_scene);
    }

    void TearDown() override { director()->end(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::ActionManager* manager() { return director()->getActionManager(); }

    // A node in the running scene (so its actions run), held only by the scene.
    engine::Node* addNode(const engine::Vec2& position = engine::Vec2::ZERO) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        _scene->addChild(node);
        return node;
    }

    // Runs n director frames; frame() counts them from 1.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++_frame;
            director()->mainLoop();
        }
    }
    int frame() const { return _frame; }

    engine::Scene* _scene = nullptr;
    int _frame = 0;
};

// An action that counts what is done to it.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration) {
        auto* probe = new ProbeAction();
        probe->initWithDuration(duration, "ProbeAction");
        return engine::autoreleaseOrDestroy(probe);
    }
    ProbeAction* clone() const override { return create(_duration); }
    ProbeAction* reverse() const override { return nullptr; }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    void update(float t) override {
        ++updates;
        lastT = t;
    }
    int starts = 0, stops = 0, updates = 0;
    float lastT = -1;
};

}  // namespace actions_test
