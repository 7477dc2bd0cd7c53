// Bomb placement on a bare world at the origin (allowed area 20-300 x 20-360, NG area 200-260 x
// 200-260): the probe points and their radii, the ball clearance, the guide's opacity, the lift above
// the finger, the fuse, and when a guide is shown at all.

#include "WorldTestSupport.h"
#include "engine/physics/PhysicsShapeCircle.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace world_test {
namespace {

// The cases name the point where the bomb's body centre should land, and touchFor turns it into
// the touch that puts it there. Lift, probe distance and centre offset are fractions of the bomb
// frame's size, read from the frame for each test, so expected positions follow the artwork.
class BombPlacementTest : public WorldTest {
protected:
    // This override hides the base SetUp, so it has to call it explicitly before adding its own
    // measures.
    void SetUp() override {
        WorldTest::SetUp();
        const Size bomb = frameSize("main_bomb_1.png");
        // The factor is 23/31, so the lift is 46/31 of the frame's width: a frame 31 wide is
        // lifted by 46.
        _lift = 2 * bomb.width * 0.7419355f;
        // This is 11.5/31 of the width. NG areas are probed at this full distance, the allowed
        // area at half of it.
        _probe = bomb.width * 0.37096775f;
        // From the node's position to the centre of its physics circle: 4/31 of the width to the
        // right and 11/68 of the height down. Tests add it to the node's position before comparing
        // with a body centre.
        _offset = Vec2(bomb.width * 0.12903225f, bomb.height * -0.16176471f);
        _bombHeight = bomb.height;
    }
    // The touch (scene point = world point here) whose guide has its body centre on `centre`.
    Vec2 touchFor(const Vec2& centre) const { return centre - Vec2(0, _lift); }
    // Null when no guide is shown, which the tests use as the sign that a touch was refused or a
    // release has consumed the guide.
    static Node* guide(const GameWorld* world) { return world->getChildByTag(GameWorld::kTagGuideBomb); }
    static Node* bomb(const GameWorld* world) { return world->getChildByTag(GameWorld::kTagBomb); }

    float _lift = 0;
    float _probe = 0;
    float _bombHeight = 0;
    Vec2 _offset;
};

// Each pair of cases stands half a point either side of a limit. With the centre at 200 - r + 0.5,
// the right probe lands on x = 200.5, inside the NG area; one point further left it lands on
// 199.5, outside. At the allowed area's left edge, a centre at 20 + r / 2 - 0.5 puts the
// half-distance probe on 19.5, outside.
TEST_F(BombPlacementTest, ProbePointsKeepTheRadiusFromNGAreasAndHalfOfItFromTheAllowedEdge) {
    const float r = _probe;
    struct Case {
        const char* label;
        Vec2 centre;
        bool legal;
    };
    const Case cases[] = {
        {"open floor", Vec2(100, 100), true},
        {"NG: right probe inside", Vec2(200 - r + 0.5f, 230), false},
        {"NG: right probe outside", Vec2(200 - r - 0.5f, 230), true},
        {"NG: upper probe inside", Vec2(230, 200 - r + 0.5f), false},
        {"NG: upper probe outside", Vec2(230, 200 - r - 0.5f), true},
        {"NG: left probe inside", Vec2(260 + r - 0.5f, 230), false},
        {"NG: left probe outside", Vec2(260 + r + 0.5f, 230), true},
        {"NG: lower probe inside", Vec2(230, 260 + r - 0.5f), false},
        {"NG: lower probe outside", Vec2(230, 260 + r + 0.5f), true},
        {"NG: centre inside", Vec2(230, 230), false},
        {"allowed: left probe outside", Vec2(20 + r / 2 - 0.5f, 100), false},
        {"allowed: within r but beyond r/2 of the left edge", Vec2(20 + r / 2 + 0.5f, 100), true},
        {"allowed: lower probe outside", Vec2(100, 20 + r / 2 - 0.5f), false},
        {"allowed: beyond r/2 of the bottom", Vec2(100, 20 + r / 2 + 0.5f), true},
        {"allowed: right probe outside", Vec2(300 - r / 2 + 0.5f, 100), false},
        {"allowed: beyond r/2 of the right edge", Vec2(300 - r / 2 - 0.5f, 100), true},
        {"allowed: upper probe outside", Vec2(100, 360 - r / 2 + 0.5f), false},
        {"allowed: beyond r/2 of the top", Vec2(100, 360 - r / 2 - 0.5f), true},
        {"outside the allowed area", Vec2(10, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case needs a new world: a bomb set by the previous case would still be burning and
        // would keep the next guide from showing.
        GameWorld* world = buildWorld("areas");
        ASSERT_NE(world, nullptr);
        const Vec2 touch = touchFor(c.centre);
        world->showGuide(touch);
        const Node* shown = guide(world);
        // An illegal spot still gets a guide; only its opacity, 100 instead of 255, tells it from
        // a legal one.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getOpacity(), c.legal ? 255 : 100);
        // Asked while the guide is still there, because the release below removes it whether or
        // not a bomb is set.
        EXPECT_EQ(world->checkBombSetting(), c.legal);

        world->placeBomb();
        EXPECT_EQ(guide(world), nullptr);
        const Node* set = bomb(world);
        ASSERT_EQ(set != nullptr, c.legal);
        // A successful release switches bomb setting off; a refused one leaves it on, so the
        // player can try again.
        EXPECT_EQ(world->getIsBombSetting(), !c.legal);
        if (set) {
            EXPECT_NEAR(set->getPositionX() + _offset.x, c.centre.x, 1e-3);
            EXPECT_NEAR(set->getPositionY() + _offset.y, c.centre.y, 1e-3);
        }
    }
}

TEST_F(BombPlacementTest, NoSpotIsLegalOnAStageWithoutAnAllowedArea) {
    // Neither an empty stage nor one with only an NG area lets a bomb be set anywhere, and the guide
    // stays where the finger put it.
    for (const char* map : {"empty", "ng_square"}) {
        SCOPED_TRACE(map);
        GameWorld* world = buildWorld(map);
        ASSERT_NE(world, nullptr);
        // This point lies outside the NG square 100-200, so on that map too the refusal comes from
        // the lack of an allowed area.
        const Vec2 centre(60, 300);
        world->showGuide(touchFor(centre));
        const Node* shown = guide(world);
        ASSERT_NE(shown, nullptr);
        EXPECT_NEAR(shown->getPositionX() + _offset.x, centre.x, 1e-3);
        EXPECT_NEAR(shown->getPositionY() + _offset.y, centre.y, 1e-3);
        EXPECT_EQ(shown->getOpacity(), 100);
        EXPECT_FALSE(world->checkBombSetting());
        world->placeBomb();
        EXPECT_EQ(guide(world), nullptr);
        EXPECT_EQ(bomb(world), nullptr);
        EXPECT_TRUE(world->getIsBombSetting());
    }
}

TEST_F(BombPlacementTest, ABallKeepsItsClearance) {
    // Half the ball's height plus 23/68 of the bomb's height. The bomb's share is one point more
    // than the radius of its physics circle.
    const float clearance = frameSize("main_ball.png").height * 0.5f + _bombHeight * 0.3382353f;
    struct Case {
        const char* label;
        Vec2 fromBall;
        bool legal;
    };
    // The offsets run from the ball's centre to the bomb's body centre. Testing both axes with a
    // margin of 0.01 pins the distance closely, without relying on what happens at exact equality.
    const Case cases[] = {
        {"above, just beyond", Vec2(0, clearance + 0.01f), true},
        {"above, just inside", Vec2(0, clearance - 0.01f), false},
        {"left, just beyond", Vec2(-clearance - 0.01f, 0), true},
        {"left, just inside", Vec2(-clearance + 0.01f, 0), false},
    };
    // Far enough from the NG area and the allowed edges that the ball alone decides these cases.
    const Vec2 ballAt(120, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld* world = buildWorld("areas");
        ASSERT_NE(world, nullptr);
        _constructor.constructBall(ballAt);
        const Vec2 touch = touchFor(ballAt + c.fromBall);
        world->showGuide(touch);
        ASSERT_NE(guide(world), nullptr);
        EXPECT_EQ(guide(world)->getOpacity(), c.legal ? 255 : 100);
        world->placeBomb();
        EXPECT_EQ(bomb(world) != nullptr, c.legal);
    }
}

TEST_F(BombPlacementTest, AReleaseSetsTheBodyCentreAboveTheTouchWithTheBombBody) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    const Vec2 touch(150, 120);
    world->showGuide(touch);
    world->placeBomb();
    Node* set = bomb(world);
    ASSERT_NE(set, nullptr);
    EXPECT_NEAR(set->getPositionX() + _offset.x, touch.x, 1e-3);
    // The lift is written out as 46/31 of the width instead of reusing _lift, so the rule is
    // checked apart from the fixture's own factor.
    EXPECT_NEAR(set->getPositionY() + _offset.y, touch.y + 46.0f / 31 * frameSize("main_bomb_1.png").width,
                1e-3);
    EXPECT_EQ(set->getLocalZOrder(), GameWorld::kTagBomb);
    const engine::PhysicsBody* body = set->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_FLOAT_EQ(body->getMass(), 1);
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), 0x10u);
    // 0xC7 leaves out 0x10, the bomb's own category bit.
    EXPECT_EQ(body->getContactTestBitmask(), 0xC7u);
    EXPECT_EQ(body->getCollisionBitmask(), 0xFFFFFFFFu);
    const auto* circle = dynamic_cast<const engine::PhysicsShapeCircle*>(body->getShapes().at(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->getRadius(), _bombHeight * 23 / 68 - 1, 1e-4);
    // The circle is shifted by the same offset the placement checks add, which is what makes
    // position plus offset the body centre.
    EXPECT_NEAR(circle->getOffset().x, _offset.x, 1e-5);
    EXPECT_NEAR(circle->getOffset().y, _offset.y, 1e-5);

    // A second release finds no guide and sets nothing more.
    world->placeBomb();
    EXPECT_EQ(childrenWithTag(world, GameWorld::kTagBomb).size(), 1u);
}

TEST_F(BombPlacementTest, TheFuseBurnsForOnePointNineSecondsThenTheBlastReplacesTheBomb) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    world->showGuide(Vec2(100, 100));
    world->placeBomb();
    ASSERT_NE(bomb(world), nullptr);
    // The limit of 400 frames ends the wait if no blast ever appears; the range check below then
    // fails.
    const int frames = runUntil([&] { return world->getChildByTag(GameWorld::kTagBlast) != nullptr; }, 400);
    // 1.8 s of fuse frames and a 0.1 s fade: 114 frames.
    EXPECT_GE(frames, 113);
    // 1.9 s at 60 frames a second is 114 frames; one frame either way is allowed for rounding in
    // the accumulated time.
    EXPECT_LE(frames, 115);
    EXPECT_EQ(bomb(world), nullptr);
}

TEST_F(BombPlacementTest, NoGuideUnlessBombsMaySetAndEverythingRests) {
    struct Case {
        const char* label;
        // A plain function pointer: the lambdas in the table must capture nothing, and get the
        // world and ball as arguments.
        void (*prepare)(GameWorld* world, BallSprite* ball);
        bool shown;
    };
    // Each case after the first changes one condition. No frame runs between the change and the
    // touch, so even a speed of 1 counts as rolling, and the blast at (250, 60) is well away from
    // the touch.
    const Case cases[] = {
        {"idle", [](GameWorld*, BallSprite*) {}, true},
        {"bomb setting off", [](GameWorld* world, BallSprite*) { world->setIsBombSetting(false); }, false},
        {"a ball rolls",
         [](GameWorld*, BallSprite* ball) { ball->getPhysicsBody()->setVelocity(Vec2(0, 1)); }, false},
        {"a blast shows", [](GameWorld* world, BallSprite*) { world->explosionBomb(Vec2(250, 60), 1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameWorld* world = buildWorld("areas");
        ASSERT_NE(world, nullptr);
        _constructor.constructBall(Vec2(60, 300));
        c.prepare(world, world->getBalls().at(0));
        world->showGuide(Vec2(100, 100));
        EXPECT_EQ(guide(world) != nullptr, c.shown);
    }
    // A bomb burning: the guide of a second touch is not shown.
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    world->showGuide(Vec2(100, 100));
    world->placeBomb();
    ASSERT_NE(bomb(world), nullptr);
    // Placing the bomb switched setting off, which alone would hide the guide. Switching it back
    // on leaves the burning bomb as the reason for the refusal.
    world->setIsBombSetting(true);
    world->showGuide(Vec2(150, 100));
    EXPECT_EQ(guide(world), nullptr);
}

// At scale 0.5 a drag is divided by the scale before it moves the guide. From x = 100, a delta of
// 65 moves it 130 to x = 230, inside the NG area, so it dims; a delta of -30 then takes it back 60
// to x = 170, where it is legal again.
TEST_F(BombPlacementTest, DraggingMovesTheGuideByTheUnscaledDeltaAndDimsIt) {
    GameWorld* world = buildWorld("areas", 1, 0.5f);
    ASSERT_NE(world, nullptr);
    // The world is drawn at half size: a scene point is twice as far in world units.
    const Vec2 start = touchFor(Vec2(100, 230)) * 0.5f;
    world->showGuide(start);
    Node* shown = guide(world);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getOpacity(), 255);
    // Kept to show that, while a guide is up, dragging moves the guide and leaves the player where
    // it stands.
    const Vec2 player = world->getPlayer()->getPosition();
    const Vec2 guideStart = shown->getPosition();

    EXPECT_FALSE(world->processPlayerMove(Vec2::ZERO));
    EXPECT_EQ(shown->getPosition(), guideStart);

    struct Step {
        const char* label;
        Vec2 delta;  // scene units
        // Measured from the guide's first position, so it adds up over the steps, while delta
        // belongs to a single call.
        Vec2 moved;  // world units, in all
        uint8_t opacity;
    };
    const Step steps[] = {
        {"into the NG area", Vec2(65, 0), Vec2(130, 0), 100},
        {"back out", Vec2(-30, 0), Vec2(70, 0), 255},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        EXPECT_FALSE(world->processPlayerMove(s.delta));
        EXPECT_NEAR(shown->getPositionX() - guideStart.x, s.moved.x, 1e-3);
        EXPECT_NEAR(shown->getPositionY() - guideStart.y, s.moved.y, 1e-3);
        EXPECT_EQ(shown->getOpacity(), s.opacity);
        EXPECT_EQ(world->getPlayer()->getPosition(), player);
    }
    // Released where the dragged guide stands, not where the touch began.
    world->placeBomb();
    ASSERT_NE(bomb(world), nullptr);
    EXPECT_NEAR(bomb(world)->getPositionX(), guideStart.x + 70, 1e-3);
}

TEST_F(BombPlacementTest, AGuideDraggedOntoTheNGAreaSetsNothing) {
    GameWorld* world = buildWorld("areas");
    ASSERT_NE(world, nullptr);
    const Vec2 start = touchFor(Vec2(100, 230));
    world->showGuide(start);
    ASSERT_NE(guide(world), nullptr);
    // At scale 1 this takes the body centre from (100, 230) to (230, 230), the middle of the NG
    // area. The start was legal, so the refusal shows that the release judges the guide's current
    // place.
    world->processPlayerMove(Vec2(130, 0));
    EXPECT_EQ(guide(world)->getOpacity(), 100);
    world->placeBomb();
    EXPECT_EQ(guide(world), nullptr);
    EXPECT_EQ(bomb(world), nullptr);
    EXPECT_TRUE(world->getIsBombSetting());
}

}  // namespace
}  // namespace world_test
