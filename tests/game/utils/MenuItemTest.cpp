// Buttons: MenuItemSpriteFrame's press feedback through real menu touches, its factories, and the
// wide-touch menu item of CommonFunction.

#include <string>

#include "Utils/CommonFunction.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "UtilsFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using engine::Color3B;

namespace utils_test {
namespace {

// Drives buttons made by MenuItemSpriteFrame and CommonFunction and checks their colour, scale,
// running actions and press count. A test that needs touches places its item with show() in the
// scene SetUp made, then sends touches whose first argument is the phase: 0 begins, 1 moves, 2
// ends. The 16 x 8 picture is centred on (160, 240), so a point such as (300, 400) lies off the
// item. The press and return animations last 0.1 s, six logic frames, which sets the runFrames
// counts.
class MenuItemTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        loadFixtureSheet();
        _scene = runEmptyScene();
    }

    // A menu at the window centre holding `item` at its origin: (160, 240) in the window.
    void show(engine::MenuItem* item) { _scene->addChild(engine::Menu::create(item)); }

    engine::Scene* _scene = nullptr;
    int _presses = 0;
};

// Presses through the menu: began on the item, moved off, back on within 0.1 s, ended on it.
TEST_F(MenuItemTest, PressAgainDuringTheReturnKeepsTheFirstRestingScaleAndColour) {
    MenuItemSpriteFrame* item =
        MenuItemSpriteFrame::create("button.png", "button_pressed.png", [this](engine::Ref*) { ++_presses; });
    ASSERT_NE(item, nullptr);
    item->setSelectedScaleRatio(1.5f);
    item->setSelectedColor(Color3B::RED);
    show(item);

    touch(0, 160, 240);
    EXPECT_EQ(item->getColor(), Color3B::RED);
    runFrames(6);  // the 0.1-s press animation has run
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.5f);

    touch(1, 300, 400);  // off the item: it returns towards its resting scale
    EXPECT_EQ(item->getColor(), Color3B::WHITE);
    runFrames(3);
    // These two bounds make sure the return is caught midway. At about 1.25, a press that took the
    // current scale as the resting one would grow to 1.25 x 1.5 = 1.875 instead of 1.5.
    ASSERT_GT(item->getScaleX(), 1.05f);
    ASSERT_LT(item->getScaleX(), 1.45f);

    touch(1, 160, 240);  // back on, the return still running
    EXPECT_EQ(item->getColor(), Color3B::RED);
    runFrames(6);
    // The press scales from the first resting scale, not from the half-way one.
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.5f);

    touch(2, 160, 240);
    EXPECT_EQ(_presses, 1);
    // Activation puts the resting scale and colour back at once.
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.0f);
    EXPECT_EQ(item->getColor(), Color3B::WHITE);
    // Ten more frames would reveal a leftover animation still pulling the scale away from 1.
    runFrames(10);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_EQ(item->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
}

// The resting scale and colour are taken again at a press that starts with no return running, so
// values set in between are kept instead of being overwritten by the first ones.
TEST_F(MenuItemTest, APressAfterTheReturnEndedRecordsTheNewRestingState) {
    MenuItemSpriteFrame* item =
        MenuItemSpriteFrame::create("button.png", "button_pressed.png", [this](engine::Ref*) { ++_presses; });
    item->setSelectedColor(Color3B::YELLOW);
    show(item);
    touch(0, 160, 240);
    touch(1, 300, 400);
    runFrames(7);  // the return has ended
    touch(2, 300, 400);
    EXPECT_EQ(_presses, 0);

    item->setScale(2.0f);
    item->setColor(Color3B::BLUE);
    touch(0, 160, 240);
    EXPECT_EQ(item->getColor(), Color3B::YELLOW);
    runFrames(3);
    // Ratio 1: the size stays while pressed.
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.0f);
    touch(2, 160, 240);
    EXPECT_EQ(_presses, 1);
    // Activation goes back to the 2.0 and blue set above, not to the 1.0 and white the item
    // started with.
    EXPECT_FLOAT_EQ(item->getScaleX(), 2.0f);
    EXPECT_EQ(item->getColor(), Color3B::BLUE);
}

TEST_F(MenuItemTest, ReleaseAnimatesBackToTheRestingScaleUnderTheTag) {
    MenuItemSpriteFrame* item = MenuItemSpriteFrame::create("button.png", "button_pressed.png", "");
    item->setSelectedScaleRatio(0.5f);
    show(item);
    touch(0, 160, 240);
    engine::Action* press = item->getActionByTag(MenuItemSpriteFrame::kPressActionTag);
    ASSERT_NE(press, nullptr);
    runFrames(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.5f);
    touch(1, 300, 400);
    // The return runs under the same tag as the press did, so one lookup finds whichever of the
    // two is running.
    EXPECT_NE(item->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
    runFrames(6);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.0f);
    EXPECT_EQ(item->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
}

TEST_F(MenuItemTest, DisabledItemIgnoresEveryHook) {
    MenuItemSpriteFrame* item =
        MenuItemSpriteFrame::create("button.png", "button_pressed.png", [this](engine::Ref*) { ++_presses; });
    item->setSelectedColor(Color3B::RED);
    item->setSelectedScaleRatio(2.0f);
    show(item);
    item->setEnabled(false);
    // The hooks are called directly first, because a menu might pass a disabled item over and the
    // item's own checks would go untested; the tap below then goes the whole way.
    item->selected();
    EXPECT_EQ(item->getColor(), Color3B::WHITE);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    item->unselected();
    item->activate();
    EXPECT_EQ(item->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(_presses, 0);
    tap(160, 240);
    EXPECT_EQ(_presses, 0);
}

// The press animation runs under its own tag, with the bits 0xc0c05002: a press and a release stop
// only it, never another action the item runs.
TEST_F(MenuItemTest, ThePressAnimationRunsUnderItsOwnTagAndLeavesOtherActionsRunning) {
    MenuItemSpriteFrame* item =
        MenuItemSpriteFrame::create("button.png", "button_pressed.png", [](engine::Ref*) {});
    ASSERT_NE(item, nullptr);
    show(item);
    // An endless action with its own tag: it can only vanish if the item stops more than its press
    // animation.
    engine::Action* other = item->runAction(engine::RepeatForever::create(engine::DelayTime::create(1)));
    other->setTag(7);

    touch(0, 160, 240);
    const engine::Action* press = item->getActionByTag(MenuItemSpriteFrame::kPressActionTag);
    ASSERT_NE(press, nullptr);
    EXPECT_NE(press, other);
    // The top bit of this value is set, so as a 32-bit int it is negative; the cast lets it be
    // compared with the unsigned literal.
    EXPECT_EQ(static_cast<unsigned int>(press->getTag()), 0xc0c05002u);
    // Off, on again and up: the press animation gives way to the return, then to a new press, and
    // activation clears it, while the action with tag 7 stays.
    touch(1, 300, 400);
    touch(1, 160, 240);
    touch(2, 160, 240);
    runFrames(6);
    EXPECT_EQ(item->getActionByTag(7), other);
    EXPECT_EQ(item->getActionByTag(MenuItemSpriteFrame::kPressActionTag), nullptr);
}

// Stands for a target whose member function serves as a callback: it counts the calls and keeps
// the last sender. The items refer to a local instance, so none of them may be activated after the
// test that owns it.
struct Receiver : engine::Ref {
    void startTouched(engine::Ref* sender) {
        ++calls;
        last = sender;
    }
    int calls = 0;
    engine::Ref* last = nullptr;
};

TEST_F(MenuItemTest, FactoriesTakeFrameNamesAndCallbacks) {
    Receiver receiver;
    struct Case {
        const char* label;
        MenuItemSpriteFrame* item;
        bool selectedImage, disabledImage, callsReceiver;
    };
    const Case cases[] = {
        {"three names", MenuItemSpriteFrame::create("button.png", "button_pressed.png", "gauge_back.png"),
         true, true, false},
        {"two names and a member",
         MenuItemSpriteFrame::create("button.png", "", &receiver, &Receiver::startTouched), false, false,
         true},
        {"three names and a member",
         MenuItemSpriteFrame::create("button.png", "button_pressed.png", "gauge_bar.png", &receiver,
                                     &Receiver::startTouched),
         true, true, true},
        {"three names and a callback",
         MenuItemSpriteFrame::create("button.png", "button_pressed.png", "gauge_bar.png",
                                     [&receiver](engine::Ref* sender) { receiver.startTouched(sender); }),
         true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.item, nullptr);
        auto* normal = static_cast<engine::Sprite*>(c.item->getNormalImage());
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->getSpriteFrame(), frame("button.png"));
        EXPECT_EQ(c.item->getContentSize(), engine::Size(16, 8));
        EXPECT_EQ(c.item->getSelectedImage() != nullptr, c.selectedImage);
        EXPECT_EQ(c.item->getDisabledImage() != nullptr, c.disabledImage);
        // The cases share one receiver, so the count starts again for each.
        receiver.calls = 0;
        c.item->activate();
        EXPECT_EQ(receiver.calls, c.callsReceiver ? 1 : 0);
        if (c.callsReceiver) {
            EXPECT_EQ(receiver.last, c.item);
        }
    }
}

TEST_F(MenuItemTest, MissingFrameGivesNoItem) {
    EXPECT_EQ(MenuItemSpriteFrame::create("no_such.png", "button_pressed.png", ""), nullptr);
    // Here the normal picture exists, so a missing pressed picture alone is enough for null.
    EXPECT_EQ(MenuItemSpriteFrame::create("button.png", "no_such.png", [](engine::Ref*) {}), nullptr);
}

TEST_F(MenuItemTest, WideItemCentresThePictureInALargerTouchArea) {
    struct Case {
        const char* label;
        // A plain function pointer accepts only lambdas without captures, so the callback that
        // counts presses is handed in as an argument.
        engine::MenuItemSprite* (*make)(const engine::MenuItem::Callback&);
        engine::Size area;
        engine::Vec2 picture;
    };
    // The area is the 16 x 8 picture times the factors, and the picture's corner sits at half of
    // what is left over. With 2 x 3 that is 32 x 24 and ((32 - 16) / 2, (24 - 8) / 2) = (8, 8);
    // with 0.5 x 2 the width stays 16, giving (0, 4).
    const Case cases[] = {
        {"2 x 3",
         [](const engine::MenuItem::Callback& cb) {
             return CommonFunction::CreateMenuItemSpriteWideContentSize(engine::Size(2, 3), "button.png", cb);
         },
         engine::Size(32, 24), engine::Vec2(8, 8)},
        {"factors below 1 count as 1",
         [](const engine::MenuItem::Callback& cb) {
             return CommonFunction::CreateMenuItemSpriteWideContentSize(engine::Size(0.5f, 2), "button.png",
                                                                        cb);
         },
         engine::Size(16, 16), engine::Vec2(0, 4)},
        {"one factor",
         [](const engine::MenuItem::Callback& cb) {
             return CommonFunction::CreateMenuItemSpriteWideContentSize(3.0f, "button.png", cb);
         },
         engine::Size(48, 24), engine::Vec2(16, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::MenuItemSprite* item = c.make([this](engine::Ref*) { ++_presses; });
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getContentSize(), c.area);
        EXPECT_EQ(item->getNormalImage()->getPosition(), c.picture);
        EXPECT_EQ(item->getSelectedImage()->getPosition(), c.picture);
        EXPECT_EQ(item->getNormalImage()->getColor(), Color3B::WHITE);
        EXPECT_EQ(item->getSelectedImage()->getColor(), Color3B(166, 166, 166));
        EXPECT_EQ(item->getDisabledImage()->getColor(), Color3B(166, 166, 166));
        EXPECT_EQ(static_cast<engine::Sprite*>(item->getDisabledImage())->getSpriteFrame(),
                  frame("button.png"));
    }
}

TEST_F(MenuItemTest, WideItemTakesTouchesBesideItsPicture) {
    engine::MenuItemSprite* item = CommonFunction::CreateMenuItemSpriteWideContentSize(
        engine::Size(2, 3), "button.png", [this](engine::Ref*) { ++_presses; });
    show(item);
    // The 32 x 24 area is centred on (160, 240); the 16 x 8 picture covers only its middle.
    tap(146, 250);
    // The area spans 144 to 176 across and 228 to 252 up, the picture 152 to 168 and 236 to 244,
    // so (146, 250) is in the first and outside the second.
    EXPECT_EQ(_presses, 1);
    // Four units left of the area's edge, so the count stays.
    tap(140, 240);
    EXPECT_EQ(_presses, 1);
    EXPECT_EQ(CommonFunction::CreateMenuItemSpriteWideContentSize(2.0f, "no_such.png", nullptr), nullptr);
}

}  // namespace
}  // namespace utils_test
