#pragma once
// What play tells the stage around it. The stage's scene hands its receiver down to the input layer and
// the world when they are built, so that play calls downwards into nothing and upwards only through
// this; the attempt itself (Attempt) holds what was decided.

class PlayEvents {
public:
    virtual ~PlayEvents() = default;

    // The first lifted touch before play: play starts.
    virtual void startTapped() = 0;
    // A bomb was counted in the attempt.
    virtual void bombCounted() = 0;
    // Everything came to rest after a bomb with bombs left: the next may be set shortly.
    virtual void nextBombComing() = 0;
    // The attempt's end is decided (cleared or failed); it ends one second later.
    virtual void endDecided() = 0;
    // The attempt ends now, cleared when the attempt says so.
    virtual void attemptEnded() = 0;
};
