#pragma once
// A no-render director on a 640 x 960 frame with a 320 x 480 design resolution, torn down after each
// test; frames are real director frames of 1/60 s. Core tests include it too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/core/NoRenderView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace scene_test {

class DirectorTest : public testing::Test {
protected:
    void SetUp() override {
        _view = engine::NoRenderView::create("test", 640, 960);
        _view->setDesignResolutionSize(320, 480);
        director()->setOpenGLView(_view);
    }
    void TearDown() override { director()->end(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs a new empty scene and returns it (held by the director).
    engine::Scene* runEmptyScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        return scene;
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i)
            director()->mainLoop();
    }

    engine::NoRenderView* _view = nullptr;
    // Outlives TearDown, so that recording nodes still in the scene can write to it while it ends.
    std::vector<std::string> _journal;
};

// Appends "<name> <hook>" to a shared journal from every lifecycle hook and from draw (and, when asked,
// from its destructor); Base is Node or one of its kinds.
template <typename Base>
class Recording : public Base {
public:
    static Recording* create(const std::string& name, std::vector<std::string>* journal,
                             bool recordsDestruction = false) {
        auto* node = new Recording();
        node->_label = name;
        node->_journal = journal;
        node->_recordsDestruction = recordsDestruction;
        node->init();
        return engine::autoreleaseOrDestroy(node);
    }
    ~Recording() override {
        if (_recordsDestruction)
            record("destroyed");
    }
    void onEnter() override {
        record("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        record("exitStart");
    }
    void onExit() override {
        Base::onExit();
        record("exit");
    }
    void cleanup() override {
        Base::cleanup();
        record("cleanup");
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override { record("draw"); }

private:
    void record(const char* hook) { _journal->push_back(_label + " " + hook); }

    std::string _label;
    std::vector<std::string>* _journal = nullptr;
    bool _recordsDestruction = false;
};

using RecordingNode = Recording<engine::Node>;

}  // namespace scene_test
