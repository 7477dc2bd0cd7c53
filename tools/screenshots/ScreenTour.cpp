/*
 * Plays the game from the title to the game-over screen and captures a picture at each stop. Each
 * step of the walk starts on the screen where the previous one ended, so their order is fixed. A
 * step looks up the running scene, finds its nodes by tag, taps them through the driver and waits
 * out the fades before a capture. Failures do not stop the walk: reach and shoot add them to one
 * count, and a later step that finds the wrong scene adds its own.
 */
#include "ScreenTour.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Door/GameDoor.h"
#include "Game/Scene/GameScene.h"
#include "ScreenDriver.h"
#include "Screens/ClearLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/StageSelectLayer.h"
#include "Screens/TitleLayer.h"
#include "Utils/MeterSprite.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/app/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"

using engine::Node;
using engine::Vec2;

namespace {

// The stage reached through the loading screen, and the one after it.
constexpr int kLoadingStage = 11;
constexpr int kNextStage = 12;
// Stages 1 to 12 playable: page 1 shows locks from 13 on, page 2 only locks.
constexpr int kUnlockedStage = 12;
// Shown on the title; clearing the loading stage beats it, so the clear screen has its record burst.
constexpr int64_t kBestScore = 10;
// Into the title's second flight: the ball near the top of its arc, below the logo, its trail behind.
constexpr float kTitleFlightSeconds = 2.65f;
// Long enough for any of the game's fades (0.8 s) to end.
constexpr float kFadeWait = 1.2f;
// Time given to a bomb, with a small margin added, between setting it and capturing the blast.
constexpr float kFuseSeconds = 1.9f;

// Null when the running scene is of another type, so the result also tells whether the expected
// screen is up.
template <typename T>
T* running() {
    return dynamic_cast<T*>(engine::Director::getInstance()->getRunningScene());
}

// Passes a null parent through, so nested lookups give null when any level is absent, and tapOn
// then answers false.
Node* child(const Node* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

class Tour {
public:
    explicit Tour(ScreenDriver& driver) : _driver(driver) {}

    int run() {
        // Both stages must resolve before the walk enters them: the first through stage select,
        // the second through the clear screen's next button.
        _driver.provideStage(kLoadingStage);
        _driver.provideStage(kNextStage);
        title();
        stageSelect();
        loading();
        play();
        results();
        return _missing;
    }

private:
    void title() {
        _driver.runSeconds(kTitleFlightSeconds);
        // The picture is taken before any touch, as its moment in the flight depends on the time
        // since launch.
        shoot("title", running<TitleLayer>() != nullptr);
        TitleLayer* title = running<TitleLayer>();
        if (!reach("help", title && _driver.tapOn(child(child(title, TitleLayer::kTagIconMenu),
                                                        TitleLayer::kTagHelpIcon))))
            return;
        _driver.runSeconds(1.0f);
        shoot("help", child(title, TitleLayer::kTagHelp) != nullptr);
        // A touch on the help's background closes it.
        _driver.tap(Vec2(20, 20));
        _driver.runSeconds(1.0f);
    }

    void stageSelect() {
        TitleLayer* title = running<TitleLayer>();
        if (!reach("stage select", title && _driver.tapOn(child(child(title, TitleLayer::kTagMainMenu),
                                                                TitleLayer::kTagStart))))
            return;
        _driver.runSeconds(kFadeWait);
        StageSelectLayer* select = running<StageSelectLayer>();
        shoot("stage_select_page1", select != nullptr);
        // shoot has already counted the missing screen, so this leaves without counting it again.
        if (!select)
            return;
        // The tap's result is not checked here; a tap that missed shows in the page test of the
        // next picture.
        _driver.tapOn(select->getMenuItem(StageSelectLayer::kTagNextButton));
        _driver.runSeconds(0.3f);
        shoot("stage_select_page2", select->getPage() == 2);
        // Back to page 1, which loading() requires before it taps a stage button.
        _driver.tapOn(select->getMenuItem(StageSelectLayer::kTagPreviousButton));
        _driver.runSeconds(0.3f);
    }

    void loading() {
        StageSelectLayer* select = running<StageSelectLayer>();
        // Stage buttons are tagged in sequence from stage 1, so stage 11 is the first tag plus 10.
        const int button = StageSelectLayer::kTagFirstStageButton + kLoadingStage - 1;
        if (!reach("loading screen",
                   select && select->getPage() == 1 && _driver.tapOn(select->getMenuItem(button))))
            return;
        auto* loading = dynamic_cast<PauseLayer*>(child(select, StageSelectLayer::kTagLoadingScreen));
        auto* gauge = dynamic_cast<MeterSprite*>(child(loading, PauseLayer::kTagGauge));
        // Stops at the first frame where the gauge reaches 50, so the capture shows it partly
        // filled; a missing gauge or five seconds without reaching 50 counts as a miss.
        const bool halfWay =
            gauge && _driver.runUntil([gauge] { return gauge->getPercentage() >= 50; }, 5.0f);
        shoot("loading", halfWay);
        if (!gauge)
            return;
        auto* start = dynamic_cast<engine::MenuItem*>(
            child(child(loading, PauseLayer::kTagStartMenu), PauseLayer::kTagStartButton));
        // The button is tapped only once it is enabled, which may come some time after the
        // half-way picture.
        if (!reach("the loading screen's start",
                   start && _driver.runUntil([start] { return start->isEnabled(); }, 5.0f)))
            return;
        _driver.tapOn(start);
        _driver.runSeconds(kFadeWait);
    }

    void play() {
        GameScene* game = running<GameScene>();
        shoot("tap_to_start",
              game && child(game, GameScene::kTagHelp) && child(game, GameScene::kTagTapToStart));
        if (!game)
            return;
        _driver.tap(Vec2(160, 240));
        _driver.runSeconds(0.5f);
        // The pause, cut-in and bomb steps all need a running attempt, so the rest of play() is
        // skipped without one.
        if (!reach("play", GameDoor::outcome() == GameDoor::Outcome::InPlay))
            return;

        engine::Menu* hud = game->getPauseMenu();
        if (reach("pause panel",
                  hud && !hud->getChildren().empty() && _driver.tapOn(hud->getChildren().front()))) {
            _driver.runSeconds(0.3f);
            auto* panel = dynamic_cast<PauseLayer*>(child(game, GameScene::kTagPauseLayer));
            shoot("pause", panel != nullptr);
            // Closes the panel so that the game runs on for the cut-in and the bomb. With no panel
            // the lookups give null and nothing is tapped.
            _driver.tapOn(child(child(panel, PauseLayer::kTagButtonMenu), PauseLayer::kTagBackToGameButton));
            _driver.runSeconds(0.3f);
        }

        // Called directly, so the cut-in does not depend on how the play goes.
        game->createNextEffect();
        _driver.runSeconds(0.5f);
        shoot("cut_in", child(game, GameScene::kTagCutIn) != nullptr);
        _driver.runSeconds(1.2f);

        if (reach("a bomb", setBombNearBall())) {
            // 1.9 + 0.15 = 2.05 seconds after the bomb was taken.
            _driver.runSeconds(kFuseSeconds + 0.15f);
            const GameDoor::Outcome outcome = GameDoor::outcome();
            // The blast may itself clear the stage, so both outcomes are accepted; any other
            // outcome counts as a miss.
            shoot("blast", outcome == GameDoor::Outcome::InPlay || outcome == GameDoor::Outcome::Cleared);
        }
    }

    // Taps around the first ball until the world takes a bomb.
    bool setBombNearBall() {
        const std::vector<Vec2> balls = GameDoor::ballPositions();
        if (balls.empty())
            return false;
        const Vec2 ballInWindow = balls.front();
        // The bomb stands above the finger: touch below the spot meant for it.
        const Vec2 offsets[] = {{0, -70},  {0, -90},  {-40, -70}, {40, -70}, {0, -50}, {-60, -40},
                                {60, -40}, {0, -110}, {-30, 0},   {30, 0},   {0, 20}};
        // Offsets are tried in order from the ball's position at the start: a ball at (160, 300)
        // is first touched at (160, 230). The position is not read again between taps.
        for (const Vec2& offset : offsets) {
            _driver.tap(ballInWindow + offset);
            if (GameDoor::bombsSet() > 0)
                return true;
        }
        return false;
    }

    void results() {
        GameScene* game = running<GameScene>();
        if (!reach("the clear screen after a clear", game != nullptr))
            return;
        // Ends the attempt as a clear, so the screen does not depend on what the bomb hit.
        GameDoor::finishAttempt(true);
        // Adds up to 1.0 + 1.2 + 0.8 = 3.0 seconds; the failure below has no record burst and
        // waits 2.2.
        _driver.runSeconds(1.0f + kFadeWait + 0.8f);  // the result step, its fade, the record's burst
        ClearLayer* cleared = clearLayer();
        shoot("clear_new_record", cleared && cleared->getIsClear());
        if (!cleared)
            return;
        Node* menu = child(cleared, ClearLayer::kTagMenu);
        if (!reach("the next stage", _driver.tapOn(child(menu, ClearLayer::kTagNext))))
            return;
        _driver.runSeconds(kFadeWait);
        GameScene* next = running<GameScene>();
        if (!reach("the clear screen after a failure", next != nullptr))
            return;
        // Starts the next stage, as the tap in play() did, before the attempt is ended as a
        // failure.
        _driver.tap(Vec2(160, 240));
        _driver.runSeconds(0.3f);
        GameDoor::finishAttempt(false);
        _driver.runSeconds(1.0f + kFadeWait);
        ClearLayer* failed = clearLayer();
        shoot("game_over", failed && !failed->getIsClear());
    }

    // The clear screen is a tagged child of the running scene, not the scene itself, so running()
    // would not find it.
    static ClearLayer* clearLayer() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return dynamic_cast<ClearLayer*>(child(scene, ClearLayer::kTagInScene));
    }

    // Whether the walk got to `what`; counts it as missing when not.
    bool reach(const char* what, bool reached) {
        if (!reached) {
            std::fprintf(stderr, "screenshots: could not reach %s\n", what);
            ++_missing;
        }
        return reached;
    }
    // Adds at most one miss per picture: either the screen is not shown and nothing is written, or
    // the capture fails, for which the driver prints its own line.
    void shoot(const std::string& name, bool shown) {
        if (!shown) {
            std::fprintf(stderr, "screenshots: %s is not on screen\n", name.c_str());
            ++_missing;
            return;
        }
        if (!_driver.capture(name))
            ++_missing;
    }

    ScreenDriver& _driver;
    // Counts failures, not pictures: a step that gives up early adds one even when it skips
    // several captures.
    int _missing = 0;
};

}  // namespace

void prepareTourProgress() {
    // Unlocking up to 12 covers both stages the walk plays, 11 and 12.
    PrivateUserDefault::setUnlockedStage(kUnlockedStage);
    PrivateUserDefault::setNormalBestScore(1, kBestScore);
}

int runScreenTour(ScreenDriver& driver) {
    return Tour(driver).run();
}
