#pragma once
// The physics scene on which a stage is played: the head-up display (stage, bomb count, pause and retry
// buttons), the game layer with the playing field, and the play flow around it: tap-to-start, play,
// the end sound and, one second later, the result (score, unlock, ranking, best list) and the fade to
// the clear screen. It owns the attempt (bombs used, started, over, cleared) and hands it, and itself
// as the receiver of the play events, down to the game layer, its input layer and its world. Its
// physics world, without gravity, advances twice per frame once
// play has started (the per-frame update and a 1/60-s timer) until play ends.

#include <cstdint>

#include "Game/World/Attempt.h"
#include "Game/World/PlayEvents.h"
#include "GameDefinitions.h"
#include "Screens/PauseDelegate.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class Ref;
}  // namespace engine

class GameLayer;
class InputLayer;

class GameScene : public engine::Scene, public PauseDelegate, public PlayEvents {
public:
    // --- children; each z-order equals its tag ---
    static constexpr int kTagGameLayer = 1;
    static constexpr int kTagScoreFrame = 6;
    static constexpr int kTagScoreLabel = 7;
    static constexpr int kTagStageLabel = 8;
    static constexpr int kTagBombLabel = 9;
    static constexpr int kTagBombIcon = 10;
    static constexpr int kTagPauseMenu = 12;
    static constexpr int kTagCutIn = 13;
    static constexpr int kTagDimLayer = 19;
    static constexpr int kTagTapToStart = 200;
    static constexpr int kTagHelp = 302;
    static constexpr int kTagPauseLayer = 303;

    // --- timing (seconds) ---
    static constexpr float kPhysicsTimerInterval = 0.016666668f;  // the second physics advance
    static constexpr float kResultDelay = 1.0f;                   // from the end sound to the result
    // The retry shows an interstitial only when the last one is more than this long ago.
    static constexpr int64_t kInterstitialInterval = 180;

    // The scene itself is what the director runs; null when building fails (e.g. the stage map is
    // missing). Saves `stageNo` as the current stage before the game layer reads it.
    static GameScene* sceneWithGameMode(GameMode mode, int stageNo, bool isHelp);
    static GameScene* createWithGameMode(GameMode mode, int stageNo, bool isHelp);
    // Bombs allowed per attempt: 1 on every stage.
    static int getStageBombCount();

    virtual GameMode getGameMode() const { return _gameMode; }
    virtual int getStageNo() const { return _stageNo; }
    virtual bool getIsHelp() const { return _isHelp; }
    // --- the pause panel's call-backs ---
    // Back to the game: the engine, the music, the buttons and the touches come back.
    void restartTouched() override;
    // Back to the title, recording nothing.
    void titleTouched() override;
    // The maker's apps page; the panel stays.
    void moreAppsTouched() override;
    // 0 during play; the stage number once a cleared attempt is settled.
    virtual int64_t getScore() const { return _score; }
    virtual void setScore(int64_t score) { _score = score; }
    // --- the attempt ---
    const Attempt& getAttempt() const { return _attempt; }
    // Bombs set so far in this attempt.
    int getBomb() const { return _attempt.getBomb(); }
    void setBomb(int bomb) { _attempt.setBomb(bomb); }
    int getBombMax() const { return _attempt.getBombMax(); }
    void setBombMax(int bombMax) { _attempt.setBombMax(bombMax); }
    bool getIsGameStart() const { return _attempt.getIsGameStart(); }
    void setIsGameStart(bool start) { _attempt.setIsGameStart(start); }
    // Set by the first gameEnd: the scene no longer advances and touches are ignored.
    bool getIsGameOver() const { return _attempt.getIsGameOver(); }
    void setIsGameOver(bool over) { _attempt.setIsGameOver(over); }
    // Set as soon as the world finds every ball in the goal.
    bool getIsGameClear() const { return _attempt.getIsGameClear(); }
    void setIsGameClear(bool clear) { _attempt.setIsGameClear(clear); }

    // Children by tag; null when absent.
    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    engine::Label* getScoreLabel() const;
    engine::Label* getBombLabel() const;
    engine::Menu* getPauseMenu() const;

    // --- play flow ---
    // Counts `n` bombs once play has started and shows "used/max".
    void addBomb(int n);
    // The scene's first frame: dims the field, shows the blinking tap-to-start picture and, with is
    // help, the help picture under it.
    void gameTapStart();
    // The first lifted touch: the overlay goes, the second physics advance, the world's rules and the
    // buttons start.
    void gameStart();
    // Only the first call counts: freezes the scene, stops the music, plays the clear or game-over
    // sound and settles the result one second later.
    void gameEnd(bool isClear);
    // The result: score, unlock, ranking report, best list, then the clear screen.
    void gameClear();
    // Opens the pause panel (only one) and stops the engine and the music.
    void pauseGame(bool loading);
    // The cut-in between two bombs of one attempt: opens, holds and closes in 1.5 s.
    void createNextEffect();

    // --- HUD buttons ---
    void pauseTouched(engine::Ref* sender);
    // A new attempt at the same stage, without the help picture; inert once the attempt has ended.
    void retryTouched(engine::Ref* sender);

    // --- what play tells the scene ---
    void startTapped() override { gameStart(); }
    void bombCounted() override;
    void nextBombComing() override { createNextEffect(); }
    // The pause menu goes off at once.
    void endDecided() override;
    // The field stops, then gameEnd with the attempt's clear flag.
    void attemptEnded() override;

    // Advances the physics world while play runs (started, not over).
    void update(float dt) override;
    // Reports the game screen and starts the in-game music.
    void onEnter() override;

protected:
    GameScene() = default;
    bool initWithGameMode(GameMode mode, int stageNo, bool isHelp);

private:
    void buildHud();
    void showBombCount();
    void setTouchesEnabled(bool enabled);

    GameMode _gameMode = GameMode::Normal;
    int _stageNo = 0;
    bool _isHelp = false;
    int64_t _score = 0;
    Attempt _attempt;
};
