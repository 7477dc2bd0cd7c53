#pragma once
// Shared by the clear screen tests: a clear screen for a result, shown as the result step shows it, and
// its children.

#include "MenuScreenTestSupport.h"
#include "Screens/ClearLayer.h"
#include "Utils/PrivateUserDefault.h"
#include "engine/scene/Menu.h"

namespace menu_screen_test {

class ClearScreenTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        openScreen(kTallScreen);
    }
    // The clear screen of an attempt at `stage` (saved as the current stage), shown at once.
    ClearLayer* showResult(int stage, int64_t score, bool isClear, GameMode mode = GameMode::Normal) {
        PrivateUserDefault::setCurrentStage(stage);
        engine::Scene* scene = ClearLayer::sceneWithResult(mode, score, isClear);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        show(scene);
        return dynamic_cast<ClearLayer*>(scene->getChildByTag(ClearLayer::kTagInScene));
    }
    // Saves the top three of the normal mode.
    static void saveBestList(int64_t first, int64_t second, int64_t third) {
        PrivateUserDefault::setNormalBestScore(1, first);
        PrivateUserDefault::setNormalBestScore(2, second);
        PrivateUserDefault::setNormalBestScore(3, third);
    }
    static engine::Menu* menuOf(const ClearLayer* layer) {
        return dynamic_cast<engine::Menu*>(layer->getChildByTag(ClearLayer::kTagMenu));
    }
    static engine::Node* buttonOf(const ClearLayer* layer, int tag) {
        const engine::Menu* menu = menuOf(layer);
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
};

}  // namespace menu_screen_test
