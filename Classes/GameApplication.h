#pragma once
// The application the engine notifies: the launch sets up the screen, resources and sounds and runs the
// title; going to the background pauses a game in play (its pause panel opens), the engine and all
// sound; coming back resumes everything except a paused game, which waits for the panel's button.
// One instance lives from the native entry to the end of the process.

#include "engine/app/Application.h"

class GameApplication : public engine::Application {
public:
    GameApplication() = default;

    // Starts decoding the launch's pictures on worker threads; a host calls it before it makes the GL
    // view, so that the launch, once the view is there, only uploads them.
    static void prefetchLaunchImages();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
