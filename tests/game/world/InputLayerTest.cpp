// The touch input layer inside a game scene: what reaches the delegate during play, the coarse status,
// the movement between move events (kept across touches), and the states in which touches do nothing.

#include <sstream>

#include "Game/Layer/InputLayer.h"
#include "Game/Layer/TouchDelegate.h"
#include "WorldTestSupport.h"

using engine::Vec2;
using Phase = engine::GLView::TouchPhase;
using Status = InputLayer::TouchStatus;

namespace world_test {
namespace {

// Writes every call it receives as one line.
class RecordingDelegate : public TouchDelegate {
public:
    void setTouchStatus(Status status) override { add("set", static_cast<int>(status)); }
    void changeTouchStatus(Status status) override { add("change", static_cast<int>(status)); }
    void changeTouchMoved(const Vec2& delta) override { add("delta", delta); }
    void touchBegan(const Vec2& position) override { add("began", position); }
    void touchMoved(const Vec2& position) override { add("moved", position); }
    void touchEnded(const Vec2& position) override { add("ended", position); }

    std::vector<std::string> calls;

private:
    void add(const char* name, int value) {
        calls.push_back(std::string(name) + " " + std::to_string(value));
    }
    void add(const char* name, const Vec2& v) {
        std::ostringstream line;
        line << name << " " << v.x << "," << v.y;
        calls.push_back(line.str());
    }
};

class InputLayerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        _scene = runStage(93);
        ASSERT_NE(_scene, nullptr);
        _input = _scene->getInputLayer();
        ASSERT_NE(_input, nullptr);
    }
    void touch(Phase phase, const Vec2& at) {
        queueTouch(phase, at);
        runFrames(1);
    }

    GameScene* _scene = nullptr;
    InputLayer* _input = nullptr;
    RecordingDelegate _recorder;
};

TEST_F(InputLayerTest, DuringPlayTouchesReachTheDelegateWithStatusAndMovement) {
    EXPECT_EQ(_input->getTouchDelegate(), _scene->getGameLayer());
    startPlay();
    _input->setTouchDelegate(&_recorder);
    touch(Phase::Began, Vec2(160, 100));
    touch(Phase::Moved, Vec2(160.5f, 100));
    touch(Phase::Moved, Vec2(150, 120));
    touch(Phase::Ended, Vec2(150, 120));
    // A new touch: its first move is measured from the previous touch's last move.
    touch(Phase::Began, Vec2(300, 50));
    touch(Phase::Moved, Vec2(310, 60));
    const std::vector<std::string> expected = {
        "began 160,100",  "set 2",         "change 2",      "moved 160.5,100", "set 4",
        "change 4",       "delta 0,0",     "moved 150,120", "set 2",           "change 2",
        "delta -10.5,20", "ended 150,120", "set 1",         "change 1",        "began 300,50",
        "set 4",          "change 4",      "moved 310,60",  "set 4",           "delta 160,-60",
    };
    EXPECT_EQ(_recorder.calls, expected);
    EXPECT_EQ(_input->getTouchStatus(), Status::Right);
}

TEST_F(InputLayerTest, TouchesDoNothingBeforePlayAfterItsEndAndWhileSwitchedOff) {
    _input->setTouchDelegate(&_recorder);
    // Switched off, even the first lifted touch does not start play.
    _input->setTouchEnabled(false);
    EXPECT_FALSE(_input->isTouchEnabled());
    touch(Phase::Began, Vec2(100, 100));
    touch(Phase::Ended, Vec2(100, 100));
    EXPECT_FALSE(_scene->getIsGameStart());
    _input->setTouchEnabled(true);
    // Before play: nothing reaches the delegate; the lifted touch starts play.
    touch(Phase::Began, Vec2(100, 100));
    touch(Phase::Moved, Vec2(110, 100));
    EXPECT_FALSE(_scene->getIsGameStart());
    touch(Phase::Ended, Vec2(110, 100));
    EXPECT_TRUE(_scene->getIsGameStart());
    EXPECT_TRUE(_input->isInGame());
    EXPECT_TRUE(_recorder.calls.empty());
    // Once play is over, nothing again.
    _scene->gameEnd(false);
    EXPECT_FALSE(_input->isInGame());
    touch(Phase::Began, Vec2(100, 100));
    touch(Phase::Ended, Vec2(100, 100));
    EXPECT_TRUE(_recorder.calls.empty());
    EXPECT_EQ(_input->getTouchStatus(), Status::None);
}

TEST_F(InputLayerTest, AFingersGuideStandsAboveItAndAMousePointersOnIt) {
    // The pointer of a touch's begin decides; the release sets the bomb where the guide stood.
    const engine::Size bomb = frameSize("main_bomb_1.png");
    const Vec2 offset(bomb.width * 0.12903225f, bomb.height * -0.16176471f);
    const float lift = 2 * bomb.width * 0.7419355f;
    struct Case {
        const char* label;
        engine::Touch::Pointer pointer;
        float above;
    };
    const Case cases[] = {
        {"finger", engine::Touch::Pointer::Finger, lift},
        {"mouse", engine::Touch::Pointer::Mouse, 0},
        {"finger after a mouse", engine::Touch::Pointer::Finger, lift},
    };
    startPlay();
    GameWorld* world = worldOf(_scene);
    const Vec2 at(160, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Vec2 frame = _view->convertWindowPointToFrame(at);
        _view->queueTouch(Phase::Began, 1, frame.x, frame.y, c.pointer);
        runFrames(1);
        EXPECT_EQ(_input->isPointerFinger(), c.pointer == engine::Touch::Pointer::Finger);
        const engine::Node* guide = world->getChildByTag(GameWorld::kTagGuideBomb);
        ASSERT_NE(guide, nullptr);
        const Vec2 centre = guide->getPosition() + offset;
        const Vec2 expected = world->convertToNodeSpace(at) + Vec2(0, c.above);
        EXPECT_NEAR(centre.x, expected.x, 1e-3);
        EXPECT_NEAR(centre.y, expected.y, 1e-3);
        // Cancelled: no bomb, the next touch starts afresh.
        _view->queueTouch(Phase::Cancelled, 1, frame.x, frame.y, c.pointer);
        runFrames(1);
        world->removeChildByTag(GameWorld::kTagGuideBomb);
    }
}

}  // namespace
}  // namespace world_test
