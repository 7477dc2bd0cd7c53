#pragma once
// One attempt at a stage, in one place: the bombs set of those allowed, whether play has started,
// whether every ball reached the goal, and whether the attempt is over. The stage's scene owns it and
// hands it down to the input layer and the world, which read and change it; nothing finds it by
// walking up the tree.

class Attempt {
public:
    // Bombs set so far, and how many one attempt allows.
    int getBomb() const { return _bomb; }
    void setBomb(int bomb) { _bomb = bomb; }
    int getBombMax() const { return _bombMax; }
    void setBombMax(int bombMax) { _bombMax = bombMax; }
    // Counts `n` bombs once play has started; false (nothing counted) before.
    bool addBomb(int n) {
        if (!_isGameStart)
            return false;
        _bomb += n;
        return true;
    }

    // Set by the first lifted touch; never cleared.
    bool getIsGameStart() const { return _isGameStart; }
    void setIsGameStart(bool start) { _isGameStart = start; }
    // Set as soon as every ball is in the goal; final, the end that follows reports a clear.
    bool getIsGameClear() const { return _isGameClear; }
    void setIsGameClear(bool clear) { _isGameClear = clear; }
    // Set when the attempt ends: nothing advances and touches are ignored from then on.
    bool getIsGameOver() const { return _isGameOver; }
    void setIsGameOver(bool over) { _isGameOver = over; }
    // Started and not over: touches act and the world runs its rules.
    bool isInPlay() const { return _isGameStart && !_isGameOver; }

private:
    int _bomb = 0;
    int _bombMax = 0;
    bool _isGameStart = false;
    bool _isGameClear = false;
    bool _isGameOver = false;
};
