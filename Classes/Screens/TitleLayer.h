#pragma once
// The title screen, itself the scene that is run: the artwork with a ball flying across it and its
// fading trail, the best score, start and world-ranking buttons, the maker's-apps buttons with their
// ten-day badge, and the sound, Twitter and help icons.

#include <cstdint>
#include <string>

#include "GameDefinitions.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Node;
class Ref;
}  // namespace engine

class TitleLayer : public engine::Scene {
public:
    // Children; z-order and tag are the same number.
    static constexpr int kTagBackground = 1;
    static constexpr int kTagForeground = 2;
    static constexpr int kTagBall = 3;  // also every trail mark
    static constexpr int kTagLogo = 6;
    static constexpr int kTagMainMenu = 7;
    static constexpr int kTagSecondMenu = 8;
    static constexpr int kTagIconMenu = 9;
    static constexpr int kTagNewBadge = 20;
    static constexpr int kTagBestLabel = 22;
    static constexpr int kTagHelp = 23;
    // Menu items.
    static constexpr int kTagStart = 12;
    static constexpr int kTagRanking = 13;
    static constexpr int kTagRecommend = 15;
    static constexpr int kTagMakerApps = 16;
    static constexpr int kTagSoundToggle = 17;
    static constexpr int kTagTwitter = 18;
    static constexpr int kTagHelpIcon = 19;

    // The file the Twitter share captures the screen into, in the writable directory.
    static constexpr const char* kCaptureFileName = "result.png";
    // Seconds since the last view of the maker's-apps page after which the badge shows (ten days).
    static constexpr int64_t kBadgeAfterSeconds = 863999;

    static TitleLayer* scene();
    static TitleLayer* create();
    ~TitleLayer() override;

    // The share text of the Twitter icon.
    static std::string shareText();

    // Reports the screen, shows the best score, plays the title music.
    void onEnter() override;
    // Decides the maker's-apps badge.
    void onEnterTransitionDidFinish() override;
    // Removes the title's event listeners, then the usual leaving.
    void onExit() override;
    bool init() override;

    void initPortraitLayout();
    // A landscape window gets no children.
    void initLandscapeLayout() {}
    // The child with tag 22, or null.
    engine::Label* getBestLabel() const;
    // A trail mark at `position` that waits `delay` seconds, fades out in 0.25 s and removes itself.
    void createBallMark(const engine::Vec2& position, float delay);
    // Adds the badge on the maker's-apps button when it is due.
    void setNewBadge();
    // Enables or disables whichever of the menus 7 to 11 exist.
    void setTitleMenusEnabled(bool enabled);
    // Replace the running scene, with a 0.8-s fade, by stage 1 of the mode.
    void gameStart();
    void gameStart(GameMode mode);

    // --- buttons ---
    void startTouched(engine::Ref* sender);
    void rankingTouched(engine::Ref* sender);
    void moreAppsTouched(engine::Ref* sender);
    void quibraMoreAppsTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void helpTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    // The Twitter share, once the screen capture has finished: with the picture when it succeeded.
    void afterCaptured(bool succeeded, const std::string& path);

protected:
    TitleLayer() = default;

private:
    // One flight of the ball across the screen with its trail; runs every 1.8 s.
    void flyBall(engine::Node* ball);

    bool _portrait = false;
    engine::Size _winSize;
    engine::Vec2 _center;
    engine::Vec2 _bestLabelPosition;  // (0, 0) until the portrait layout sets it
    // Flight points of the ball: left, top and right.
    engine::Vec2 _ballLeft;
    engine::Vec2 _ballTop;
    engine::Vec2 _ballRight;
};
