#pragma once
// The result screen after every attempt, cleared or failed: the result picture, a new-record badge
// with a particle burst and a review request when the attempt reached the best score, and next or
// retry, title, stage select and Twitter buttons. It hands the host its interstitial moment on arrival
// and goes through the loading screen before stages 11, 21, 31 and so on.

#include <cstdint>
#include <string>

#include "GameDefinitions.h"
#include "Screens/PauseDelegate.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class MenuItem;
class Ref;
class Scene;
class Sprite;
}  // namespace engine

class ClearLayer : public engine::Node, public PauseDelegate {
public:
    // Children; tag equals z-order.
    static constexpr int kTagResult = 3;
    static constexpr int kTagGameOver = 4;
    static constexpr int kTagNewRecord = 13;
    static constexpr int kTagMenu = 14;
    static constexpr int kTagParticle = 16;
    static constexpr int kTagLoading = 17;
    // Menu items.
    static constexpr int kTagNext = 1;
    static constexpr int kTagTitle = 2;
    static constexpr int kTagRetry = 3;
    static constexpr int kTagTwitter = 4;
    static constexpr int kTagSelect = 5;
    // The layer's tag and z-order in the scene of sceneWithResult.
    static constexpr int kTagInScene = 1;
    static constexpr int kLastStage = 50;

    // The screen's own sheet, loaded for as long as any clear layer exists.
    static constexpr const char* kSheet = "ending_gameimage.plist";
    static constexpr const char* kSheetTexture = "ending_gameimage.png";
    static constexpr const char* kParticleFile = "ending_particle.plist";

    // A new scene holding the layer (z-order and tag 1); null when the layer cannot be built.
    static engine::Scene* sceneWithResult(GameMode mode, int64_t score, bool isClear);
    static ClearLayer* createWithResult(GameMode mode, int64_t score, bool isClear);
    bool initWithResult(GameMode mode, int64_t score, bool isClear);
    void initPortraitLayout();
    ~ClearLayer() override;

    // The text the Twitter button shares for the saved current stage.
    static std::string shareText(int64_t stage, bool isClear);

    // Reports the screen; the badge, particles and review request when the best score was reached.
    void onEnter() override;
    // The result music, then the interstitial moment.
    void onEnterTransitionDidFinish() override;
    // Removes the layer's event listeners, then the usual leaving.
    void onExit() override;

    virtual GameMode getGameMode() const { return _gameMode; }
    virtual int64_t getScorePoint() const { return _scorePoint; }
    virtual void setScorePoint(int64_t score) { _scorePoint = score; }
    virtual const std::string& getFilePath() const { return _filePath; }
    virtual void setFilePath(const std::string& path) { _filePath = path; }
    virtual bool getIsClear() const { return _isClear; }
    virtual void setIsClear(bool isClear) { _isClear = isClear; }
    // Never filled by this screen: the screen shows no score figures of its own.
    virtual engine::Label* getScoreTitleLabel() const { return nullptr; }
    virtual engine::Label* getScoreLabel() const { return nullptr; }
    virtual engine::Label* getScorePtLabel() const { return nullptr; }
    virtual engine::Label* getBestTitleLabel() const { return nullptr; }
    virtual engine::Label* getBestLabel() const { return nullptr; }
    virtual engine::Label* getBestPtLabel() const { return nullptr; }
    virtual engine::Sprite* getNewRecord() const { return nullptr; }

    // --- buttons ---
    void titleButtonTouched(engine::Ref* sender);
    // A panel's back-to-title, over this screen: to the title (the panel has made its own sound and
    // reports).
    void titleTouched() override;
    void retryTouched(engine::Ref* sender);
    void nextTouched(engine::Ref* sender);
    void selectTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    // The loading screen's start button.
    void playTouched() override;

    // Adds the particle burst.
    void particleEnding();
    // Asks the host for its store-review popup.
    void callReviewPopup(float dt);
    // Counts a play and hands the host its advertisement moment.
    void showInterstitialAd();

protected:
    // Loads the screen's sheet; the destructor unloads it.
    ClearLayer();

private:
    // The result picture's frame for this result and the saved current stage.
    std::string resultFrameName() const;

    GameMode _gameMode = GameMode::Normal;
    int64_t _scorePoint = 0;
    bool _isClear = false;
    engine::Size _winSize;
    engine::Vec2 _center;
    float _layoutScale = 1.0f;  // GameViewHelper::squarerScreenScale
    std::string _filePath;
};
