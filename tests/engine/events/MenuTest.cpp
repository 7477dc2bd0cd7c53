// Menus turn touches into item presses; items with images and toggles show their state.

#include "EventsFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"

namespace events_test {
namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Node;
using engine::Size;
using engine::Vec2;

// Writes "<name> press|release|activate" for the menu's three hooks.
class RecordingItem : public MenuItem {
public:
    static RecordingItem* create(const std::string& name, Journal* journal) {
        auto* item = new RecordingItem();
        item->_label = name;
        item->_journal = journal;
        // The callback has its own line, separate from "activate", so a test can tell an item that
        // was activated from one whose callback really ran.
        item->initWithCallback([journal, name](engine::Ref*) { journal->push_back(name + " callback"); });
        item->setContentSize(Size(40, 40));
        return engine::autoreleaseOrDestroy(item);
    }
    void selected() override {
        MenuItem::selected();
        _journal->push_back(_label + " press");
    }
    void unselected() override {
        MenuItem::unselected();
        _journal->push_back(_label + " release");
    }
    void activate() override {
        // Written before the base call because the base runs the callback. The other way round,
        // "callback" would come before "activate".
        _journal->push_back(_label + " activate");
        MenuItem::activate();
    }

private:
    std::string _label;
    Journal* _journal = nullptr;
};

// A menu of items A and B in the window centre's row, above a full-window listener "beneath".
class MenuTest : public EventsTest {
public:
    void SetUp() override {
        EventsTest::SetUp();
        // This listener claims without swallowing and lies under the menu at z 1. Its lines appear
        // only when the menu has let a touch through.
        listenOn(addNode(_scene, 0), "beneath");
        a = RecordingItem::create("A", &_journal);
        b = RecordingItem::create("B", &_journal);
        // The menu's origin is the window centre (160, 240), so A's centre is at x 110, and half
        // its width of 40 on each side gives 90..130.
        a->setPosition(-50, 0);  // window 90..130 x 220..260
        b->setPosition(50, 0);   // window 190..230 x 220..260
        menu = Menu::create(a, b);
        _scene->addChild(menu, 1);
    }

    struct Step {
        char phase;  // d down, m move, u up, c cancel
        Vec2 at;
    };
    // Replays the path with finger id 0, one director frame per step.
    void run(const std::vector<Step>& path) {
        for (const Step& step : path) {
            switch (step.phase) {
                case 'd':
                    down(step.at);
                    break;
                case 'm':
                    move(step.at);
                    break;
                case 'u':
                    up(step.at);
                    break;
                // 'c' comes here, and so does any letter not listed above.
                default:
                    cancel(step.at);
                    break;
            }
        }
    }

    static constexpr Vec2 kOnA{110, 240};
    // One unit inside A's top right corner at (130, 260), so a move to it must not count as
    // leaving the item.
    static constexpr Vec2 kOnAEdge{129, 259};
    static constexpr Vec2 kOnB{210, 240};
    // Level with the gap between the items and far above their top edge at 260.
    static constexpr Vec2 kOff{160, 400};

    RecordingItem* a = nullptr;
    RecordingItem* b = nullptr;
    Menu* menu = nullptr;
};

// The menu follows the finger: entering an item presses it, leaving releases it, and lifting over
// a pressed item releases it before activating it.
TEST_F(MenuTest, TouchPathsGiveThePressReleaseActivateSequence) {
    struct Case {
        const char* label;
        // Changes the fresh menu before the touch; null when the row needs no change. It takes the
        // test as an argument because SetUp() makes new items for each row.
        std::function<void(MenuTest&)> setup;
        std::vector<Step> path;
        Journal expected;
    };
    // In "moves off and back on" the steps give press, release, press, and then lifting gives
    // release, activate, callback. In "begins off every item" the menu declines the first touch,
    // so moving onto A later presses nothing and "beneath" gets the whole touch. A disabled or
    // hidden item counts as empty space in the same way.
    const Case cases[] = {
        {"tap on an item",
         nullptr,
         {{'d', kOnA}, {'u', kOnA}},
         {"A press", "A release", "A activate", "A callback"}},
        {"moves within the item",
         nullptr,
         {{'d', kOnA}, {'m', kOnAEdge}, {'u', kOnAEdge}},
         {"A press", "A release", "A activate", "A callback"}},
        {"moves off and ends off",
         nullptr,
         {{'d', kOnA}, {'m', kOff}, {'u', kOff}},
         {"A press", "A release"}},
        {"moves off and back on",
         nullptr,
         {{'d', kOnA}, {'m', kOff}, {'m', kOnA}, {'u', kOnA}},
         {"A press", "A release", "A press", "A release", "A activate", "A callback"}},
        {"slides to another item",
         nullptr,
         {{'d', kOnA}, {'m', kOnB}, {'u', kOnB}},
         {"A press", "A release", "B press", "B release", "B activate", "B callback"}},
        {"cancelled", nullptr, {{'d', kOnA}, {'c', kOnA}}, {"A press", "A release"}},
        {"begins off every item",
         nullptr,
         {{'d', kOff}, {'m', kOnA}, {'u', kOnA}},
         {"beneath began", "beneath moved", "beneath ended"}},
        {"disabled item",
         [](MenuTest& t) { t.a->setEnabled(false); },
         {{'d', kOnA}, {'u', kOnA}},
         {"beneath began", "beneath ended"}},
        {"hidden item",
         [](MenuTest& t) { t.a->setVisible(false); },
         {{'d', kOnA}, {'u', kOnA}},
         {"beneath began", "beneath ended"}},
        {"slides onto a disabled item",
         [](MenuTest& t) { t.b->setEnabled(false); },
         {{'d', kOnA}, {'m', kOnB}, {'u', kOnB}},
         {"A press", "A release"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture was already set up when the test began, so each row first ends that director
        // and then builds a new one. The last row's scene is left for the framework's own
        // TearDown() call.
        TearDown();
        _journal.clear();
        SetUp();
        if (c.setup)
            c.setup(*this);
        run(c.path);
        EXPECT_EQ(_journal, c.expected);
    }
}

// The menu still releases and activates the item it had pressed. It is the item's base activate()
// that withholds the callback when disabled, hence "A activate" with no "A callback" after it.
TEST_F(MenuTest, ItemDisabledDuringThePressIsReleasedWithoutCallback) {
    down(kOnA);
    a->setEnabled(false);
    up(kOnA);
    EXPECT_EQ(_journal, (Journal{"A press", "A release", "A activate"}));
}

// Whatever keeps the menu from answering, it must decline the touch rather than claim it silently,
// or "beneath" would stay empty.
TEST_F(MenuTest, MenuThatCannotTakeTheTouchLetsItThrough) {
    struct Case {
        const char* label;
        std::function<void(MenuTest&)> setup;
    };
    const Case cases[] = {
        {"disabled menu", [](MenuTest& t) { t.menu->setEnabled(false); }},
        {"hidden menu", [](MenuTest& t) { t.menu->setVisible(false); }},
        {"hidden ancestor",
         [](MenuTest& t) {
             Node* holder = t.addNode(t._scene, 2);
             // Keeps the menu alive while it has no parent; the matching release comes once
             // `holder` owns it.
             t.menu->retain();
             // No cleanup, because cleanup would drop the menu's touch listener, and the row would
             // then pass without testing the hidden ancestor.
             t.menu->removeFromParentAndCleanup(false);
             holder->addChild(t.menu);
             t.menu->release();
             // Only the parent is hidden. The menu's own visible flag stays true, so the menu has
             // to look at its ancestors as well.
             holder->setVisible(false);
         }},
        {"paused menu", [](MenuTest& t) { t.menu->pause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        _journal.clear();
        SetUp();
        c.setup(*this);
        run({{'d', kOnA}, {'u', kOnA}});
        EXPECT_EQ(_journal, (Journal{"beneath began", "beneath ended"}));
    }
}

// The press ends with a single release, and sliding to B with the menu disabled does not press B.
TEST_F(MenuTest, DisablingTheMenuDuringAPressReleasesTheItemWithoutActivation) {
    down(kOnA);
    menu->setEnabled(false);
    move(kOnB);
    up(kOnB);
    EXPECT_EQ(_journal, (Journal{"A press", "A release"}));
    _journal.clear();
    menu->setEnabled(true);
    // A full tap on B works after enabling again, so the broken-off touch left no item pressed and
    // no finger held.
    run({{'d', kOnB}, {'u', kOnB}});
    EXPECT_EQ(_journal, (Journal{"B press", "B release", "B activate", "B callback"}));
}

// A menu follows one finger at a time. Finger 2 is declined although it lands on B, so "beneath"
// gets it, and lifting it does not disturb finger 1's press on A.
TEST_F(MenuTest, SecondFingerIsIgnoredWhileAnItemIsPressed) {
    down(kOnA, 1);
    down(kOnB, 2);
    up(kOnB, 2);
    up(kOnA, 1);
    EXPECT_EQ(_journal, (Journal{"A press", "beneath began", "beneath ended", "A release", "A activate",
                                 "A callback"}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the recording callback, so no "A callback" line is expected. The menu is removed
    // while it is still handling the end of the touch, and it has to survive until that is done.
    a->setCallback([this](engine::Ref*) { menu->removeFromParent(); });
    run({{'d', kOnA}, {'u', kOnA}, {'d', kOnA}, {'u', kOnA}});
    EXPECT_EQ(_journal, (Journal{"A press", "A release", "A activate", "beneath began", "beneath ended"}));
}

// The modal node claims and swallows everything at z 10, but its menu is a child drawn above it
// and so is asked before it.
TEST_F(MenuTest, MenuOnAModalLayerIsAskedBeforeTheLayerThatBlocksEverythingBeneath) {
    Node* modal = addNode(_scene, 10);
    listenOn(modal, "modal", true, true);
    auto* item = RecordingItem::create("M", &_journal);
    modal->addChild(Menu::create(item));
    // M covers 140..180 x 220..260. The first tap hits it; the second, at (110, 240), misses it
    // and is swallowed by the modal node before the menu with A is asked.
    run({{'d', Vec2(160, 240)}, {'u', Vec2(160, 240)}, {'d', kOnA}, {'u', kOnA}});
    EXPECT_EQ(_journal,
              (Journal{"M press", "M release", "M activate", "M callback", "modal began", "modal ended"}));
}

// Because the anchor point is ignored, the position (160, 240) is where the menu's own (0, 0)
// lies, and items at (0, 0) appear in the middle of the window.
TEST_F(EventsTest, MenuFillsTheWindowWithItsOriginAtTheCentre) {
    Menu* menu = Menu::create();
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Size(320, 480));
    EXPECT_EQ(menu->getPosition(), Vec2(160, 240));
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(EventsTest, ItemTouchAreaIsItsContentRectangleUnderItsTransform) {
    Journal* journal = &_journal;
    MenuItem* item = MenuItem::create([journal](engine::Ref*) { journal->push_back("hit"); });
    item->setContentSize(Size(40, 20));
    item->setScale(2);
    Menu* menu = Menu::create(item);
    _scene->addChild(menu);
    // 40 x 20 scaled by 2 is 80 x 40, centred on the item's position (0, 0) in the menu.
    EXPECT_EQ(item->rect(), engine::Rect(-40, -20, 80, 40));
    struct Case {
        const char* label;
        Vec2 at;
        bool hit;
    };
    // In window units the area is 120..200 x 220..260 with its edges included, so (200, 260) hits
    // while x 201 and y 219 miss. (195, 255) lies 35 and 15 from the centre, beyond the unscaled
    // half size of 20 and 10.
    const Case cases[] = {
        {"centre", {160, 240}, true},         {"inside only when scaled", {195, 255}, true},
        {"corner edge", {200, 260}, true},    {"just right of it", {201, 240}, false},
        {"just below it", {160, 219}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _journal.clear();
        tap(c.at);
        EXPECT_EQ(_journal, c.hit ? Journal{"hit"} : Journal{});
    }
}

// Alignment uses sizes after scaling, so the second item counts as 40 x 40.
TEST_F(EventsTest, AlignmentCentresScaledItemsOnTheMenuOrigin) {
    MenuItem* first = MenuItem::create();
    first->setContentSize(Size(20, 20));
    MenuItem* second = MenuItem::create();
    second->setContentSize(Size(80, 80));
    second->setScale(0.5f);
    Menu* menu = Menu::create(first, second);
    menu->alignItemsHorizontallyWithPadding(10);
    // The row is 20 + 10 + 40 = 70 wide and starts at -35. The first centre is -35 + 10 = -25 and
    // the second is -35 + 20 + 10 + 20 = 15.
    EXPECT_EQ(first->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(second->getPosition(), Vec2(15, 0));
    menu->alignItemsVerticallyWithPadding(10);
    // Vertically the first item goes on top: the column starts at 35, giving 35 - 10 = 25 and then
    // 35 - 20 - 10 - 20 = -15.
    EXPECT_EQ(first->getPosition(), Vec2(0, 25));
    EXPECT_EQ(second->getPosition(), Vec2(0, -15));
    menu->alignItemsHorizontally();
    // These positions correspond to a default padding of 5: the width is 65, the start is -32.5,
    // and the centres are -22.5 and 12.5.
    EXPECT_EQ(first->getPosition(), Vec2(-22.5f, 0));
    EXPECT_EQ(second->getPosition(), Vec2(12.5f, 0));
}

// The disabled state wins over the pressed one, and a state without its own image falls back to
// the normal image.
TEST_F(EventsTest, SpriteItemShowsTheImageOfItsState) {
    struct Case {
        const char* label;
        bool withSelected;
        bool withDisabled;
        bool enabled;
        bool pressed;
        const char* shown;
    };
    const Case cases[] = {
        {"resting", true, true, true, false, "normal"},
        {"pressed", true, true, true, true, "selected"},
        {"pressed, no selected image", false, true, true, true, "normal"},
        {"disabled", true, true, false, false, "disabled"},
        {"disabled, no disabled image", true, false, false, false, "normal"},
        {"disabled while pressed", true, true, false, true, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Node* normal = Node::create();
        normal->setContentSize(Size(30, 12));
        Node* selected = c.withSelected ? Node::create() : nullptr;
        Node* disabled = c.withDisabled ? Node::create() : nullptr;
        auto* item = engine::MenuItemSprite::create(normal, selected, disabled);
        // Pressed before being disabled, so the last row checks that a selected image already on
        // show is replaced.
        if (c.pressed)
            item->selected();
        item->setEnabled(c.enabled);
        std::string shown;
        // Joins the names of all visible images, so two images shown at once would give a string
        // such as "normalselected" and fail. Images passed as null are skipped.
        for (auto [name, image] :
             {std::pair{"normal", normal}, {"selected", selected}, {"disabled", disabled}}) {
            if (image && image->isVisible())
                shown += name;
        }
        EXPECT_EQ(shown, c.shown);
        // The item takes its size from the normal image; the other two are given no size here.
        EXPECT_EQ(item->getContentSize(), Size(30, 12));
        EXPECT_EQ(normal->getParent(), item);
        EXPECT_EQ(normal->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    }
}

TEST_F(EventsTest, SpriteItemReplacesImages) {
    Node* first = Node::create();
    first->setContentSize(Size(10, 10));
    auto* item = engine::MenuItemSprite::create(first, nullptr);
    Node* second = Node::create();
    second->setContentSize(Size(50, 20));
    // The item gives up the old image when it is replaced. This reference keeps `first` valid for
    // the parent check below.
    first->retain();
    item->setNormalImage(second);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(item->getNormalImage(), second);
    EXPECT_EQ(item->getContentSize(), Size(50, 20));
    // Only `second` counts: the old image is gone and a null selected image adds no child.
    EXPECT_EQ(item->getChildrenCount(), 1u);
}

TEST_F(EventsTest, ToggleCyclesItsSubItemsBeforeTheCallback) {
    std::vector<unsigned int> indices;
    MenuItem* on = MenuItem::create();
    on->setContentSize(Size(30, 30));
    MenuItem* off = MenuItem::create();
    off->setContentSize(Size(40, 20));
    // Declared before the call that creates it because the callback captures it by reference. By
    // the time a tap runs the callback, the variable holds the finished toggle.
    engine::MenuItemToggle* toggle = nullptr;
    toggle = engine::MenuItemToggle::createWithCallback(
        [&indices, &toggle](engine::Ref* sender) {
            EXPECT_EQ(sender, toggle);
            indices.push_back(toggle->getSelectedIndex());
        },
        on, off);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(on->getParent(), toggle);
    _scene->addChild(Menu::create(toggle));
    // The toggle sits at the menu's origin, the window centre. Starting from index 0, three taps
    // select 1, 0 and 1, and the callback already sees the new index each time.
    for (int i = 0; i < 3; ++i)
        tap(Vec2(160, 240));
    EXPECT_EQ(indices, (std::vector<unsigned int>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    // Only the selected sub-item is a child of the toggle. The one without a parent stays usable,
    // as the checks on `on` further down rely on.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(toggle->getContentSize(), Size(40, 20));
    // The toggle takes over the size 40 x 20 of the selected sub-item and places it in its middle,
    // at (20, 10).
    EXPECT_EQ(off->getPosition(), Vec2(20, 10));

    // There are only two sub-items, so 5 is no valid index, and the selection is still 1
    // afterwards.
    toggle->setSelectedIndex(5);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    // Pressing is passed on to the selected sub-item alone, whereas enabling and disabling below
    // reach both.
    toggle->selected();
    EXPECT_TRUE(off->isSelected());
    EXPECT_FALSE(on->isSelected());
    toggle->unselected();
    EXPECT_FALSE(off->isSelected());
    toggle->setEnabled(false);
    EXPECT_FALSE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    // A disabled toggle neither moves to the next sub-item nor runs its callback: the index stays
    // 1 and the three recorded taps stay three.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(indices.size(), 3u);
}

}  // namespace
}  // namespace events_test
