#pragma once
// The one place that changes screens: the title, stage select, a stage and the result of an attempt.
// Screens ask it for the next one instead of building each other, and the host's door and the
// application ask it about the running stage; only its source knows the screens.

#include <cstdint>

#include "GameDefinitions.h"

class Attempt;
class GameWorld;

class Navigator {
public:
    static constexpr float kFade = 0.8f;        // seconds, between two screens
    static constexpr float kResultFade = 0.3f;  // from a stage to its result

    // Each replaces the running scene with the new screen through a fade of `fade` seconds. A screen
    // that cannot be built (a stage map missing or damaged) leaves the running one, logged; false then.
    static bool toTitle(float fade = kFade);
    static bool toStageSelect(float fade = kFade);
    static bool toStage(GameMode mode, int stage, bool withHelp, float fade = kFade);
    static bool toResult(GameMode mode, int64_t score, bool cleared, float fade = kResultFade);

    // Without a fade, at the next frame: the title at launch, a stage straight away.
    static bool runTitle();
    static bool runStage(GameMode mode, int stage, bool withHelp);

    // The running stage's attempt and field; both null when no stage runs.
    struct RunningStage {
        const Attempt* attempt = nullptr;
        const GameWorld* world = nullptr;
    };
    static RunningStage runningStage();
    // Ends the running stage's attempt at once as cleared or failed, its result following as after
    // play; nothing when no stage runs or its attempt is over.
    static void finishStage(bool cleared);
    // A stage whose play has started and is not over.
    static bool isStageInPlay();
    // Opens the pause panel of the stage in play; false when none plays.
    static bool pauseStageInPlay();
    // The phone's back key (Escape on a desktop): presses the running screen's back button as a touch
    // on it would (its sound, its host calls): the help's close, the pause panel's back to the game,
    // the stage's pause button during play, stage select's title button. False when the screen has no
    // back now (the title, the result, a fade, a loading screen, a button still disabled).
    static bool back();
};
