// ModalLayer: while it is in the scene nothing beneath it gets a touch; its own buttons do; closing it
// gives the touches back.

#include "Utils/ModalLayer.h"
#include "UtilsFixture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace utils_test {
namespace {

class ModalLayerTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        _scene = runEmptyScene();
        // Beneath: a listener that sees every touch the button over it leaves, and a button in the
        // middle of the window.
        engine::Node* floor = engine::Node::create();
        _scene->addChild(floor);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++_beneathTouches;
            return false;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, floor);
        _scene->addChild(makeMenu(0, 0, &_beneathPresses));
        // The modal layer with its own button 150 units above the middle.
        _modal = ModalLayer::create();
        _modal->addChild(makeMenu(0, 150, &_modalPresses));
    }

    // A menu (origin at the window centre) holding a 100 x 100 item at (x, y) that counts its presses.
    static engine::Menu* makeMenu(float x, float y, int* presses) {
        engine::MenuItem* item = engine::MenuItem::create([presses](engine::Ref*) { ++*presses; });
        item->setContentSize(engine::Size(100, 100));
        item->setPosition(x, y);
        return engine::Menu::create(item);
    }

    engine::Scene* _scene = nullptr;
    ModalLayer* _modal = nullptr;
    int _beneathPresses = 0;
    int _beneathTouches = 0;
    int _modalPresses = 0;
};

TEST_F(ModalLayerTest, WithoutTheLayerTouchesReachTheSceneBeneath) {
    tap(160, 240);
    EXPECT_EQ(_beneathPresses, 1);
    tap(20, 20);
    EXPECT_EQ(_beneathTouches, 1);
}

TEST_F(ModalLayerTest, ShownLayerTakesEveryTouchButItsOwnButtonsWork) {
    _scene->addChild(_modal);
    struct Case {
        const char* label;
        float x, y;
        int modalPresses;
    };
    const Case cases[] = {
        {"on the button beneath", 160, 240, 0},
        {"on an empty spot", 20, 20, 0},
        {"on the layer's button", 160, 390, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _modalPresses = 0;
        tap(c.x, c.y);
        EXPECT_EQ(_modalPresses, c.modalPresses);
        EXPECT_EQ(_beneathPresses, 0);
        EXPECT_EQ(_beneathTouches, 0);
    }
}

TEST_F(ModalLayerTest, ClosingTheLayerGivesTheTouchesBack) {
    _modal->retain();
    _scene->addChild(_modal);
    _modal->runAction(engine::DelayTime::create(5));
    _modal->schedule([](float) {}, 0.5f, "tick");
    _modal->menuCloseCallBack(_modal);
    EXPECT_EQ(_modal->getParent(), nullptr);
    EXPECT_EQ(_modal->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(_modal->isScheduled("tick"));
    _modal->release();
    tap(160, 240);
    EXPECT_EQ(_beneathPresses, 1);
    EXPECT_EQ(_beneathTouches, 0);  // the button beneath claimed and swallowed it
    tap(20, 20);
    EXPECT_EQ(_beneathTouches, 1);
}

TEST_F(ModalLayerTest, LayerBlocksAgainEachTimeItReenters) {
    _modal->retain();
    _scene->addChild(_modal);
    _scene->removeChild(_modal, false);
    tap(160, 240);
    EXPECT_EQ(_beneathPresses, 1);
    _scene->addChild(_modal);
    tap(160, 240);
    EXPECT_EQ(_beneathPresses, 1);
    _scene->removeChild(_modal, true);
    _modal->release();
}

}  // namespace
}  // namespace utils_test
