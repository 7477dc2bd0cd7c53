#pragma once
// Runs the game on an offscreen view of one frame size, from its real launch, with a fresh data
// directory, and plays it as a finger would: touches queued on the view, frames of 1/60 s, PNG captures
// of whole frames.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Vec2.h"

class GameApplication;

namespace engine {
class Node;
class OffscreenView;
}  // namespace engine

class ScreenDriver {
public:
    struct Setup {
        int frameWidth = 0;
        int frameHeight = 0;
        std::string resources;     // the game's resource root
        std::string outputDir;     // captures go here as <name>.png
        std::string stageStandIn;  // a stage map played for any stage the resources lack
    };

    explicit ScreenDriver(Setup setup);
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    // Opens the view and launches the game, `beforeLaunch` writing the saved progress it starts from;
    // false, with a line on standard error, when it cannot.
    bool open(const std::function<void()>& beforeLaunch);

    // Makes "data/stage_NN.tmx" resolve to the stand-in when the resources lack that stage.
    void provideStage(int stage);

    void runFrames(int frames);
    void runSeconds(float seconds);
    // Runs frames until `done` or `maxSeconds` have passed; whether `done` came.
    bool runUntil(const std::function<bool()>& done, float maxSeconds);

    // A finger down and, a frame later, up again, at a point in window units.
    void tap(const engine::Vec2& window);
    // A tap on the middle of the node's box; false for a null node.
    bool tapOn(const engine::Node* node);
    static engine::Vec2 middleOf(const engine::Node* node);

    // Writes the next frame to <outputDir>/<name>.png; false, with a line on standard error, when it fails.
    bool capture(const std::string& name);

    const Setup& setup() const { return _setup; }

private:
    Setup _setup;
    std::string _dataDir;
    std::unique_ptr<GameApplication> _application;
    engine::OffscreenView* _view = nullptr;  // owned by the director
};
