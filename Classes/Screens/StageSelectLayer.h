#pragma once
// Stage select: the 50 stages as numbered buttons, 25 to a page (5 x 5) on two pages, stages beyond the
// highest unlocked one shown locked. An unlocked stage starts at once, or through the loading screen
// before stages 11, 21, 31 and 41. It is itself the scene that is run, and the loading screen's
// delegate.

#include "GameDefinitions.h"
#include "Screens/PauseDelegate.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class StageSelectLayer : public engine::Scene, public PauseDelegate {
public:
    static constexpr int kStageCount = 50;
    static constexpr int kStagesPerPage = 25;
    static constexpr int kColumns = 5;
    static constexpr int kPageCount = 2;

    // Children (z-order equals tag).
    static constexpr int kTagBackground = 1;
    static constexpr int kTagHeading = 14;
    static constexpr int kTagMenu = 724;
    static constexpr int kTagLoadingScreen = 725;
    // Menu items: stage button i of the page (0 ... 24) has tag kTagFirstStageButton + i.
    static constexpr int kTagFirstStageButton = 15;
    static constexpr int kTagTitleButton = 14;
    static constexpr int kTagPreviousButton = 722;
    static constexpr int kTagNextButton = 723;

    // The screen's own sheet, in the caches while a stage select exists.
    static constexpr const char* kSheet = "main_select_gameimage.plist";
    static constexpr const char* kSheetTexture = "main_select_gameimage.png";

    // A new stage select on page 1; null when it cannot be built.
    static StageSelectLayer* scene();
    static StageSelectLayer* create();
    ~StageSelectLayer() override;

    bool init() override;
    // Reports the screen to the host and plays the title music.
    void onEnter() override;

    // Buttons and heading are drawn at 0.9 on squarer screens (GameViewHelper::squarerScreenScale).
    float getPictureScale() const { return _pictureScale; }
    // The page shown, 1 or 2.
    int getPage() const { return _page; }
    // The highest stage playable here, read once when the screen is built (at least 1).
    int getUnlockedStage() const { return _unlockedStage; }
    // Null when absent.
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getMenuItem(int tag) const;

    // Shows the current page: its stage numbers, locks and page buttons.
    void updateStage();

    // --- buttons ---
    // Starts the stage of the pressed stage button.
    void startTouched(engine::Ref* sender);
    void previousTouched(engine::Ref* sender);
    void nextTouched(engine::Ref* sender);
    void titleButtonTouched(engine::Ref* sender);
    // A panel's back-to-title, over this screen: to the title (the panel has made its own sound and
    // reports).
    void titleTouched() override;

    // Fades to the game scene of `stage`, or opens the loading screen before stages 11, 21, 31, 41.
    void gameStart(GameMode mode, int stage);
    void gameStart();

    // The loading screen's start: fades to the saved current stage.
    void playTouched() override;

protected:
    StageSelectLayer();

private:
    void addStageButtons(engine::Menu* menu);
    void addPageButtons(engine::Menu* menu, float headingY);

    engine::Size _windowSize;
    engine::Vec2 _center;
    int _page = 1;
    int _pageCount = kPageCount;
    int _unlockedStage = 0;
    float _pictureScale = 1.0f;  // 0.9 on squarer screens
};
