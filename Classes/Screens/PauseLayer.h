#pragma once
// One modal layer in two forms: the pause panel over a game in play (back to the game, back to the
// title, the maker's other apps) and the loading screen before every tenth stage from 11 on (a gauge
// that fills in three uneven steps over 4 to 5 s, then a start button). Either form takes every touch
// that would reach what lies beneath, and reports its buttons to a delegate it does not own.

#include "Utils/ModalLayer.h"

class PauseDelegate;

namespace engine {
class Menu;
}

class PauseLayer : public ModalLayer {
public:
    // Children (z-order equals tag).
    static constexpr int kTagShade = 1;
    static constexpr int kTagPanel = 2;
    static constexpr int kTagButtonMenu = 6;        // pause form: back to the game, back to the title
    static constexpr int kTagMoreAppsMenu = 7;      // pause form
    static constexpr int kTagStartMenu = 8;         // loading form
    static constexpr int kTagGauge = 10;            // loading form
    static constexpr int kTagCaption = 11;          // loading form
    static constexpr int kTagProgressCarrier = 12;  // loading form; its y is the gauge's percentage
    // Menu items.
    static constexpr int kTagBackToGameButton = 3;
    static constexpr int kTagBackToTitleButton = 4;
    static constexpr int kTagMoreAppsButton = 5;
    static constexpr int kTagStartButton = 9;

    // The sheet of the loading form's pictures, in the sprite-frame cache while a layer exists.
    static constexpr const char* kLoadingSheet = "loading/main_gameimage_loading.plist";

    // The loading form when `loading`, else the pause form. `delegate` may be null; it is not retained.
    static PauseLayer* create(PauseDelegate* delegate, bool loading);
    bool initWithDelegate(PauseDelegate* delegate, bool loading);
    ~PauseLayer() override;

    PauseDelegate* getDelegate() const { return _delegate; }
    // The child with tag 6 when it is a menu, else null.
    engine::Menu* getMenu() const;

    // --- buttons ---
    // Back to the game: stops every effect, reports the game screen, tells the delegate, closes.
    void restartTouched(engine::Ref* sender);
    // Back to the title: stops every effect, disables the item, reports the title, tells the
    // delegate, hands the host its advertisement moment, closes.
    void titleTouched(engine::Ref* sender);
    // Tells the delegate; the panel stays.
    void moreAppsTouched(engine::Ref* sender);
    // The loading screen's start: tells the delegate, which replaces the scene.
    void playTouched(engine::Ref* sender);

    // --- loading gauge ---
    // Adds the progress carrier and runs its three moves and waits, ending in prepareDone().
    void startMeterAnim();
    // Copies the carrier's y into the gauge; every frame until prepareDone().
    void meterUpdate(float dt);
    // Gauge full, start button enabled, caption hidden.
    void prepareDone();

protected:
    PauseLayer();

private:
    void addPauseForm();
    void addLoadingForm();

    PauseDelegate* _delegate = nullptr;
};
