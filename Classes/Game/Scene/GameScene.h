#pragma once
// The physics scene on which a stage is played: the head-up display (stage, bomb count, pause and retry
// buttons), the game layer with the playing field, and the play flow around it: tap-to-start, play,
// the end sound and, one second later, the result (score, unlock, ranking, best list) and the fade to
// the clear screen. It holds the attempt's state (bombs used, started, over, cleared); the game layer
// and the world read it from here. Its physics world, without gravity, advances twice per frame once
// play has started (the per-frame update and a 1/60-s timer) until play ends.

#include <cstdint>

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

class GameScene : public engine::Scene, public PauseDelegate {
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
    static constexpr float kRetryFade = 0.8f;
    static constexpr float kTitleFade = 0.8f;
    static constexpr float kResultFade = 0.3f;
    // The retry shows an interstitial only when the last one is more than this long ago.
    static constexpr int64_t kInterstitialInterval = 180;

    // The scene itself is what the director runs; null when building fails (e.g. the stage map is
    // missing). Saves `stageNo` as the current stage before the game layer reads it.
    static GameScene* sceneWithGameMode(GameMode mode, int stageNo, bool isHelp);
    static GameScene* createWithGameMode(GameMode mode, int stageNo, bool isHelp);
    // Bombs allowed per attempt: 1 on every stage.
    static int getStageBombCount();
    // The top-three best scores of `mode`, rank 1 (highest) to 3; a mode without a table reads 0 and
    // writes nothing.
    static int64_t getBestPoint(GameMode mode, int rank);
    static void setBestPoint(GameMode mode, int rank, int64_t score);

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
    // Bombs set so far in this attempt.
    virtual int getBomb() const { return _bomb; }
    virtual void setBomb(int bomb) { _bomb = bomb; }
    virtual int getBombMax() const { return _bombMax; }
    virtual void setBombMax(int bombMax) { _bombMax = bombMax; }
    virtual bool getIsGameStart() const { return _isGameStart; }
    virtual void setIsGameStart(bool start) { _isGameStart = start; }
    // Set by the first gameEnd: the scene no longer advances and touches are ignored.
    virtual bool getIsGameOver() const { return _isGameOver; }
    virtual void setIsGameOver(bool over) { _isGameOver = over; }
    // Set as soon as the world finds every ball in the goal.
    virtual bool getIsGameClear() const { return _isGameClear; }
    virtual void setIsGameClear(bool clear) { _isGameClear = clear; }

    // Children by tag; null when absent.
    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    engine::Label* getScoreLabel() const;
    engine::Label* getBombLabel() const;
    engine::Menu* getPauseMenu() const;

    // --- play flow ---
    // Counts `n` bombs once play has started and shows "used/max".
    void addBomb(int n);
    // A counted wall bounce; the count is not used.
    void addBound(int n);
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

    // Advances the physics world while play runs (started, not over).
    void update(float dt) override;
    // Reports the game screen and starts the in-game music.
    void onEnter() override;

protected:
    GameScene() = default;
    bool initWithGameMode(GameMode mode, int stageNo, bool isHelp);

private:
    void buildHud();
    void setTouchesEnabled(bool enabled);
    // Enters `score` into the mode's top three below equal scores; true when the list changed.
    static bool insertBestScore(GameMode mode, int64_t score);

    GameMode _gameMode = GameMode::Normal;
    int _stageNo = 0;
    bool _isHelp = false;
    int64_t _score = 0;
    int _bomb = 0;
    int _bombMax = 0;
    bool _isGameStart = false;
    bool _isGameOver = false;
    bool _isGameClear = false;
};
