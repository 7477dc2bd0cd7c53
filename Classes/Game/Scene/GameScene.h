#pragma once
// The physics scene on which a stage is played: it holds the game layer (the playing field), keeps the
// attempt's bomb count and state flags, and steps its physics world, without gravity, twice per frame
// once play has started (the per-frame update and a 1/60-s timer) until play ends.

#include <cstdint>

#include "GameDefinitions.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
}

class GameLayer;
class InputLayer;

class GameScene : public engine::Scene {
public:
    static constexpr int kTagGameLayer = 1;
    static constexpr int kTagCutIn = 13;
    static constexpr int kTagPauseMenu = 12;

    // The scene itself is what the director runs; null when building fails (e.g. the stage map is
    // missing). Saves `stageNo` as the current stage before the game layer reads it.
    static GameScene* sceneWithGameMode(GameMode mode, int stageNo, bool isHelp);
    static GameScene* createWithGameMode(GameMode mode, int stageNo, bool isHelp);
    // Bombs allowed per attempt: 1 on every stage.
    static int getStageBombCount();

    virtual GameMode getGameMode() const { return _gameMode; }
    virtual int getStageNo() const { return _stageNo; }
    virtual bool getIsHelp() const { return _isHelp; }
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
    virtual bool getIsGameClear() const { return _isGameClear; }
    virtual void setIsGameClear(bool clear) { _isGameClear = clear; }

    // Children by tag; null when absent.
    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    engine::Menu* getPauseMenu() const;

    // --- play flow ---
    // Counts `n` bombs once play has started.
    void addBomb(int n);
    // A counted wall bounce; the count is not used.
    void addBound(int n);
    // The first lifted touch: the second physics step and the world's rules start.
    void gameStart();
    // Only the first call counts: freezes the scene, stops the music, plays the clear or game-over sound.
    void gameEnd(bool isClear);
    // The cut-in between two bombs of one attempt: opens, holds and closes in 1.5 s.
    void createNextEffect();

    // Steps the physics world while play runs (started, not over).
    void update(float dt) override;
    // Starts the in-game music.
    void onEnter() override;

protected:
    GameScene() = default;
    bool initWithGameMode(GameMode mode, int stageNo, bool isHelp);

private:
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
