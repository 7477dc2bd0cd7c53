/*
 * Keeps the pointer to the application and turns launch and background events into single calls of
 * the game's overrides, setting each flag before the call so that a nested delivery does not
 * repeat it.
 */
#include "engine/app/Application.h"

#include "engine/base/internal/HeapPolicy.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

Application::Application() {
    gInstance = this;
    HeapPolicy::apply();
}

Application::~Application() {
    // An older instance that dies after a newer one was made must leave the newer one's pointer
    // alone.
    if (gInstance == this)
        gInstance = nullptr;
}

bool Application::deliverLaunch() {
    if (!_launched) {
        _launched = true;
        _launchResult = applicationDidFinishLaunching();
    }
    return _launchResult;
}

void Application::forgetLaunch() {
    _launched = false;
    _launchResult = false;
    _inBackground = false;
}

void Application::deliverEnterBackground() {
    if (_inBackground)
        return;
    _inBackground = true;
    applicationDidEnterBackground();
}

void Application::deliverEnterForeground() {
    if (!_inBackground)
        return;
    _inBackground = false;
    applicationWillEnterForeground();
}

}  // namespace engine
