#pragma once
// The application the engine notifies: launch finished, entered background, will enter foreground.
// The game derives from it and makes exactly one instance; hosts and the director deliver the notifications.

namespace engine {

class Application {
public:
    // The instance made last, or null when none exists.
    static Application* getInstance();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called once, after the host has made the view (or left it to the application to make).
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching the first time only; later calls return the first result.
    bool deliverLaunch();
    // Each notification is delivered once per change: a second "background" while in the background
    // (or "foreground" while in the foreground) is dropped.
    void deliverEnterBackground();
    void deliverEnterForeground();
    // The run is over (the director has ended): the next deliverLaunch launches again, in the foreground.
    void forgetLaunch();
    bool hasLaunched() const { return _launched; }
    bool isInBackground() const { return _inBackground; }

protected:
    // Also sets the process's heap policy (HeapPolicy), once the game's one instance is made.
    Application();

private:
    bool _launched = false;
    bool _launchResult = false;
    bool _inBackground = false;
};

}  // namespace engine
