#pragma once
// A scene that runs the change from the running scene to a new one over a duration.
// Hooks: at the start the outgoing scene's onExitTransitionDidStart, then the incoming scene's onEnter;
// at the end the outgoing scene's onExit and cleanup, then the incoming scene's
// onEnterTransitionDidFinish, and the director makes the incoming scene the running one next frame.
// The base class shows the incoming scene throughout; subclasses animate updateProgress().

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // `duration` in seconds (0 finishes on the first frame); `scene` is the incoming scene.
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    // The scene that was running when the transition started; null before it starts.
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    // Draws the scene currently shown, then this scene's own children (the effect) over it.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    TransitionScene() = default;

    // Progress from 0 (start) to 1 (end), called on start and every frame.
    virtual void updateProgress(float progress);
    // Which of the two scenes is drawn.
    void setShowIncoming(bool incoming) { _showIncoming = incoming; }

private:
    friend class Director;
    // The director hands over the scene it was running when the transition starts.
    void setOutScene(Scene* scene);
    void finish();

    Scene* _inScene = nullptr;   // retained
    Scene* _outScene = nullptr;  // retained
    float _duration = 0;
    double _elapsed = 0;
    bool _finished = false;
    bool _showIncoming = true;
};

}  // namespace engine
