#pragma once
// What the pause panel and the loading screen report to whoever opened them. Every operation does
// nothing unless overridden; the panel keeps a plain pointer and never owns its delegate.

class PauseDelegate {
public:
    // The panel's back-to-game button.
    virtual void restartTouched() {}
    // The panel's back-to-title button.
    virtual void titleTouched() {}
    // The panel's more-apps button.
    virtual void moreAppsTouched() {}
    // The loading screen's start button.
    virtual void playTouched() {}

protected:
    ~PauseDelegate() = default;
};
