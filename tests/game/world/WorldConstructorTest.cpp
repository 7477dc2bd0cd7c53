// The world constructor on small maps: fills, walls and carriers of the outline shapes, the wall
// colours by stage, the tinted floor of NG areas, the goal pictures and sensors, the balls, and the
// start and camera framing.

#include <algorithm>
#include <cmath>

#include "Game/FilledPolygon/FilledPolygon.h"
#include "Game/World/PlayerSprite.h"
#include "Game/World/PolygonNode.h"
#include "WorldTestSupport.h"
#include "engine/actions/Follow.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace world_test {
namespace {

using ConstructorTest = WorldTest;

// Gives null for a node that is not a nine-slice sprite, so a wall of another type cannot match a
// cached frame in the colour test below.
const engine::SpriteFrame* frameOf(const Node* node) {
    const auto* wall = dynamic_cast<const engine::Scale9Sprite*>(node);
    return wall ? wall->getSpriteFrame() : nullptr;
}

// The colour checks compare pointers, not picture names: a wall passes when it uses the very frame
// object the shared cache returns for that name.
const engine::SpriteFrame* cached(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// Builds one small world per outline and reads the result back through child tags. An ASSERT that
// fails inside the loop leaves the whole test, so the maps after it are not tried.
TEST_F(ConstructorTest, OutlineShapesGiveFillWallsAndCarrier) {
    struct Case {
        const char* map;
        int fillTag;
        // Counts triangle corners rather than outline points: a square is cut into two triangles,
        // 2 x 3 = 6, a triangle gives 3, and two points enclose no area, so 0.
        int fillVertices;
        // One wall per side of the closed outline. The open square therefore gets its fourth side
        // just like the closed one, and two points give 2 walls, there and back.
        int walls;
        int underTag;
        int topTag;
        // The carrier's tag goes with the NG list, not with the wall colour: "sub_square" has
        // ordinary fill and wall tags, yet its carrier is tagged 3 and listed like that of
        // "ng_square".
        int carrierTag;  // 0: no carrier
        bool listedNG;
    };
    const Case cases[] = {
        {"closed_square", 1, 6, 4, 110, 112, 2, false}, {"open_square", 1, 6, 4, 110, 112, 2, false},
        {"two_points", 1, 0, 2, 110, 112, 0, false},    {"triangle", 1, 3, 3, 110, 112, 2, false},
        {"sub_square", 1, 6, 4, 110, 112, 3, true},     {"ng_square", 106, 6, 4, 111, 113, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        GameWorld* world = buildWorld(c.map);
        ASSERT_NE(world, nullptr);
        const auto fills = childrenWithTag(world, c.fillTag);
        ASSERT_EQ(fills.size(), 1u);
        const auto* fill = dynamic_cast<FilledPolygon*>(fills[0]);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->getVertexCount(), c.fillVertices);
        EXPECT_EQ(fill->getAnchorPoint(), Vec2::ZERO);

        EXPECT_EQ(childrenWithTag(world, c.underTag).size(), static_cast<size_t>(c.walls));
        const auto tops = childrenWithTag(world, c.topTag);
        EXPECT_EQ(tops.size(), static_cast<size_t>(c.walls));
        // The walls' bodies sit on the top sprites. They must not be dynamic, or the balls could
        // push the walls away.
        for (const Node* top : tops) {
            ASSERT_NE(top->getPhysicsBody(), nullptr);
            EXPECT_FALSE(top->getPhysicsBody()->isDynamic());
        }

        const auto carriers2 = childrenWithTag(world, 2);
        const auto carriers3 = childrenWithTag(world, 3);
        // Adding both tags shows that "two_points" has no carrier of either kind and that each
        // other shape has exactly one, not one of each.
        EXPECT_EQ(carriers2.size() + carriers3.size(), c.carrierTag ? 1u : 0u);
        EXPECT_EQ(world->getAreaNG().size(), c.listedNG ? 1u : 0u);
        if (c.carrierTag) {
            const Node* carrier = c.carrierTag == 2 ? carriers2.at(0) : carriers3.at(0);
            EXPECT_FALSE(carrier->isVisible());
            // With position and anchor both at zero, the carrier adds no offset of its own to the
            // polygon it holds.
            EXPECT_EQ(carrier->getPosition(), Vec2::ZERO);
            EXPECT_EQ(carrier->getAnchorPoint(), Vec2::ZERO);
            const auto* polygon = dynamic_cast<const PolygonNode*>(carrier->getChildByName("polygon"));
            // Catches a missing child as well as one of the wrong type, since a dynamic_cast of
            // null is null again.
            ASSERT_NE(polygon, nullptr);
            // The closed outline: the first point again at the end.
            EXPECT_EQ(polygon->getPoints().front(), polygon->getPoints().back());
            // One point more than walls because the first is repeated: 5 for a square, 4 for a
            // triangle.
            EXPECT_EQ(polygon->getPoints().size(), static_cast<size_t>(c.walls + 1));
            EXPECT_EQ(polygon->getFillColor(), engine::Color4F(1, 0, 0, 0.5f));
            EXPECT_EQ(polygon->getBorderColor(), engine::Color4F(0, 0, 1, 0.5f));
            if (c.listedNG) {
                EXPECT_EQ(world->getAreaNG().front(), carrier);
            }
        }
    }
}

// Checks the geometry of one horizontal and one vertical side. Both sides are 100 long, so all
// sizes and offsets can be worked out by hand from the 7-high texture.
TEST_F(ConstructorTest, WallSegmentsOverlapTheirEndsAndCarryNarrowerBodies) {
    // The closed square's first segment runs (100, 100) -> (200, 100), its second (200, 100) -> (200, 200).
    GameWorld* world = buildWorld("closed_square");
    ASSERT_NE(world, nullptr);
    // The lists are indexed by segment below, which relies on the walls being added in outline
    // order and on each under sprite having its top sprite at the same index.
    const auto unders = childrenWithTag(world, 110);
    const auto tops = childrenWithTag(world, 112);
    ASSERT_EQ(unders.size(), 4u);
    ASSERT_EQ(tops.size(), 4u);
    struct Case {
        const char* label;
        size_t index;
        // The under sprite is anchored at its left end, so it starts half the overlap before the
        // segment's first point: 100 - 3.5 / 2 = 98.25. It ends at 98.25 + 103.5 = 201.75, the
        // same 1.75 past the other end.
        Vec2 underPosition;
        Vec2 middle;
        // Rotation counts clockwise here, so a side running up along +y has -90, not 90.
        float rotation;
    };
    const Case cases[] = {
        {"along +x", 0, Vec2(98.25f, 100), Vec2(150, 100), 0},
        {"along +y", 1, Vec2(200, 98.25f), Vec2(200, 150), -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Node* under = unders[c.index];
        const Node* top = tops[c.index];
        // The length is the segment plus half the wall's height, 100 + 7 / 2 = 103.5, which makes
        // neighbouring walls overlap at the corners.
        EXPECT_EQ(under->getContentSize(), Size(103.5f, 7));
        EXPECT_EQ(under->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_NEAR(under->getPositionX(), c.underPosition.x, 1e-4);
        EXPECT_NEAR(under->getPositionY(), c.underPosition.y, 1e-4);
        EXPECT_FLOAT_EQ(under->getRotation(), c.rotation);
        EXPECT_EQ(top->getContentSize(), Size(103.5f, 7));
        // The top sprite is anchored in its centre and placed at the segment's middle, unlike the
        // under sprite, yet both cover the same stretch: 150 - 103.5 / 2 = 98.25.
        EXPECT_EQ(top->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_NEAR(top->getPositionX(), c.middle.x, 1e-3);
        EXPECT_NEAR(top->getPositionY(), c.middle.y, 1e-3);
        EXPECT_FLOAT_EQ(top->getRotation(), c.rotation);
        const engine::PhysicsBody* body = top->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getCategoryBitmask(), 0x02u);
        // 0xC1 is 0x80 + 0x40 + 0x01, and 0x01 is the category the ball test below expects, so
        // contacts between ball and wall are reported.
        EXPECT_EQ(body->getContactTestBitmask(), 0xC1u);
        EXPECT_EQ(body->getCollisionBitmask(), 0xFFFFFFFFu);
        ASSERT_EQ(body->getShapes().size(), 1u);
        const auto* box = dynamic_cast<const engine::PhysicsShapeBox*>(body->getShapes()[0]);
        ASSERT_NE(box, nullptr);
        // The body is the segment plus 1, so it reaches from 99.5 to 200.5 and stays 1.25 short of
        // the picture at each end.
        EXPECT_NEAR(box->getSize().width, 101, 1e-3);
        EXPECT_NEAR(box->getSize().height, 7, 1e-3);
        EXPECT_EQ(box->getOffset(), Vec2::ZERO);
        EXPECT_FLOAT_EQ(box->getMaterial().density, 1);
        // Restitution 1 with friction 0 means the wall itself neither damps a bounce nor slows a
        // ball sliding along it.
        EXPECT_FLOAT_EQ(box->getMaterial().restitution, 1);
        EXPECT_FLOAT_EQ(box->getMaterial().friction, 0);
    }
}

TEST_F(ConstructorTest, WallColoursFollowTheStageAndNGWallsAreRed) {
    struct Case {
        int stage;
        const char* colour;
    };
    // Both ends of each band of five stages are tried, so a boundary off by one shows up. The
    // numbers outside 1 to 30, here 31, 0 and -3, give blue.
    const Case cases[] = {{1, "blue"},    {5, "blue"},    {6, "lightblue"}, {10, "lightblue"}, {11, "green"},
                          {15, "green"},  {16, "yellow"}, {20, "yellow"},   {21, "pink"},      {25, "pink"},
                          {26, "violet"}, {30, "violet"}, {31, "blue"},     {0, "blue"},       {-3, "blue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // The map stays the same for all cases, so a change of colour can come from the stage
        // number alone.
        GameWorld* world = buildWorld("areas", c.stage);
        ASSERT_NE(world, nullptr);
        const std::string colour = std::string("line_texture_") + c.colour;
        for (const Node* wall : childrenWithTag(world, 110))
            EXPECT_EQ(frameOf(wall), cached(colour + "_1.png"));
        for (const Node* wall : childrenWithTag(world, 112))
            EXPECT_EQ(frameOf(wall), cached(colour + "_2.png"));
        const auto redUnder = childrenWithTag(world, 111);
        const auto redTop = childrenWithTag(world, 113);
        // The count is checked first, so the loops over the red walls cannot pass merely because
        // there are none.
        EXPECT_EQ(redUnder.size(), 4u);
        EXPECT_EQ(redTop.size(), 4u);
        for (const Node* wall : redUnder)
            EXPECT_EQ(frameOf(wall), cached("line_texture_red_1.png"));
        for (const Node* wall : redTop) {
            EXPECT_EQ(frameOf(wall), cached("line_texture_red_2.png"));
            // NG walls differ from ordinary ones in their category, 0x04 instead of 0x02, which
            // lets contact handling tell them apart. The contact mask is the same.
            EXPECT_EQ(wall->getPhysicsBody()->getCategoryBitmask(), 0x04u);
            EXPECT_EQ(wall->getPhysicsBody()->getContactTestBitmask(), 0xC1u);
        }
    }
}

TEST_F(ConstructorTest, AnNGAreasFloorIsTintedAndThePlayAreasIsNot) {
    GameWorld* world = buildWorld("areas", 1);
    ASSERT_NE(world, nullptr);
    const auto ngFills = childrenWithTag(world, WorldConstructor::kTagFillNG);
    const auto fills = childrenWithTag(world, WorldConstructor::kTagFill);
    ASSERT_FALSE(ngFills.empty());
    ASSERT_FALSE(fills.empty());
    for (const Node* fill : ngFills)
        EXPECT_EQ(fill->getColor(), WorldConstructor::kFillTintNG);
    for (const Node* fill : fills)
        EXPECT_EQ(fill->getColor(), engine::Color3B::WHITE);
    // Visibly different from the floor, yet the floor's pattern still shows through.
    const engine::Color3B tint = WorldConstructor::kFillTintNG;
    EXPECT_LE(tint.g, 200);
    EXPECT_GE(std::min({tint.r, tint.g, tint.b}), 128);
}

// Picture and sensor are independent of each other: one object gets both, "goal_image" a picture
// alone, and the "goal_area" with "no_image" a sensor alone.
TEST_F(ConstructorTest, GoalObjectsGetPicturesAndSensorsByNameAndNoImage) {
    GameWorld* world = buildWorld("goals");
    ASSERT_NE(world, nullptr);
    const Size tile = frameSize("goal_texture.png");
    // The tile counts and positions below follow from this size, so a changed texture stops the
    // test here rather than in confusing counts later.
    ASSERT_EQ(tile, Size(40, 40));

    struct Picture {
        const char* label;
        int tag;
        Rect rect;
        // Tiles are rounded up in each direction: 100 / 40 gives 3 columns and 30 / 40 gives 1
        // row. These cover 120 x 40, and the stencil cuts the overhang back to 100 x 30.
        size_t tiles;
    };
    // "goal_area" 100 x 30 with zorder 2: 3 x 1 tiles; "goal_image" 80 x 80 with no zorder: 2 x 2 tiles.
    const Picture pictures[] = {{"goal_area picture", 7, Rect(10, 10, 100, 30), 3},
                                {"goal_image picture", 5, Rect(200, 10, 80, 80), 4}};
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.label);
        const auto clips = childrenWithTag(world, p.tag);
        ASSERT_EQ(clips.size(), 1u);
        const auto* clip = dynamic_cast<const engine::ClippingNode*>(clips[0]);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getPosition(), p.rect.origin);
        EXPECT_FALSE(clip->isInverted());
        EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
        // The stencil starts at (0, 0) because the clipping node already stands at the object's
        // corner. Adding the object's position again would shift the visible part.
        const Rect stencil = clip->getStencil()->getBoundingBox();
        EXPECT_NEAR(stencil.origin.x, 0, 1e-4);
        EXPECT_NEAR(stencil.origin.y, 0, 1e-4);
        EXPECT_NEAR(stencil.size.width, p.rect.size.width, 1e-3);
        EXPECT_NEAR(stencil.size.height, p.rect.size.height, 1e-3);
        ASSERT_EQ(clip->getChildrenCount(), 1u);
        const Node* container = clip->getChildren()[0];
        EXPECT_EQ(container->getContentSize(), p.rect.size);
        // The second tile reveals the filling order: in the 2 x 2 picture it lies above the first
        // at (0, 40), where filling row by row would put it at (40, 0).
        ASSERT_EQ(container->getChildrenCount(), p.tiles);
        // Column by column, bottom row first.
        EXPECT_EQ(container->getChildren()[1]->getPosition(), p.tiles == 3 ? Vec2(40, 0) : Vec2(0, 40));
    }
    // Only the two "goal_area" objects have a sensor; "other", the unnamed object and the "goal_area"
    // with "no_image" get no picture (no tag 5 + zorder other than the two above).
    size_t pictureCount = 0;
    // Counts by type instead of tag, so that a picture made by mistake is found whatever tag it
    // was given.
    for (const Node* child : world->getChildren()) {
        if (dynamic_cast<const engine::ClippingNode*>(child))
            ++pictureCount;
    }
    EXPECT_EQ(pictureCount, 2u);
    const auto sensors = childrenWithTag(world, 4);
    ASSERT_EQ(sensors.size(), 2u);
    // Sensors are placed by their centre, the pictures by their corner: the object at (10, 10) of
    // 100 x 30 has its sensor at (10 + 50, 10 + 15) = (60, 25).
    const Vec2 centres[] = {Vec2(60, 25), Vec2(30, 120)};
    const Size sizes[] = {Size(100, 30), Size(40, 40)};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Node* sensor = sensors[i];
        EXPECT_EQ(sensor->getPosition(), centres[i]);
        EXPECT_EQ(sensor->getOpacity(), 0);
        const engine::PhysicsBody* body = sensor->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getCategoryBitmask(), 0x08u);
        // 0x81 is 0x80 + 0x01, so it includes the balls' category but, unlike the walls' mask,
        // leaves out 0x40.
        EXPECT_EQ(body->getContactTestBitmask(), 0x81u);
        EXPECT_EQ(body->getCollisionBitmask(), 0x81u);
        const auto* box = dynamic_cast<const engine::PhysicsShapeBox*>(body->getShapes().at(0));
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->getSize().width, sizes[i].width, 1e-3);
        EXPECT_NEAR(box->getSize().height, sizes[i].height, 1e-3);
        EXPECT_FLOAT_EQ(box->getMaterial().restitution, 0);
    }
}

TEST_F(ConstructorTest, BallsAreCountedListedAndGivenTheirBodies) {
    GameWorld* world = buildWorld("two_balls");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getBallCount(), 2);
    ASSERT_EQ(world->getBalls().size(), 2u);
    const Vec2 centres[] = {Vec2(100, 100), Vec2(200, 100)};
    const auto balls = childrenWithTag(world, 120);
    ASSERT_EQ(balls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        BallSprite* ball = world->getBalls()[i];
        // The world's own list and its children must hold the same sprites in the same order,
        // since other tests pick a ball by its index.
        EXPECT_EQ(ball, balls[i]);
        EXPECT_EQ(ball->getPosition(), centres[i]);
        // Both remembered positions start at the ball's own centre, so the distance moved since
        // then begins at zero rather than being measured from the origin.
        EXPECT_EQ(ball->getposPre(), centres[i]);
        EXPECT_EQ(ball->getposPreMark(), centres[i]);
        const engine::PhysicsBody* body = ball->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isDynamic());
        // With mass 1, an impulse changes the ball's velocity by exactly its own amount.
        EXPECT_FLOAT_EQ(body->getMass(), 1);
        EXPECT_FALSE(body->isRotationEnabled());
        EXPECT_EQ(body->getCategoryBitmask(), 0x01u);
        // 0xFF covers the wall, NG wall and goal categories 0x02, 0x04 and 0x08, and the masks of
        // those three include the ball's 0x01, so both sides agree on reporting the contact.
        EXPECT_EQ(body->getContactTestBitmask(), 0xFFu);
        const auto* circle = dynamic_cast<const engine::PhysicsShapeCircle*>(body->getShapes().at(0));
        ASSERT_NE(circle, nullptr);
        // The circle is 1 smaller than the picture's half width, so a ball touching a wall is
        // drawn overlapping it slightly.
        EXPECT_FLOAT_EQ(circle->getRadius(), ball->getContentSize().width / 2 - 1);
    }
}

// Runs whole scenes instead of building a bare world and reads the framing before play is started.
TEST_F(ConstructorTest, StartFramesTheWorldOrFollowsThePlayer) {
    struct Case {
        int stage;
        float scale;
        Vec2 worldPosition;  // for the framed ones
        // Given in scaled units: for stage 98 the height is 760 x 0.5 = 380, and x starts at -80,
        // the margin (320 - 160) / 2 beside the halved width.
        Rect camera;
        bool follows;
        Vec2 player;
    };
    // Stage 91: 320 x 380, start (160, 190): fits, scale 1. Stage 98: 320 x 760, start (160, 380): scale
    // 0.5, centred with m = 80. Stage 97: 640 x 380: wider than the screen, followed.
    const Case cases[] = {
        {91, 1, Vec2(0, 50), Rect(0, 0, 320, 380), false, Vec2(160, 190)},
        {98, 0.5f, Vec2(80, 50), Rect(-80, 0, 320, 380), false, Vec2(0, 380)},
        {97, 1, Vec2(0, 50), Rect(0, 0, 640, 380), true, Vec2(160, 190)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        GameScene* scene = runStage(c.stage);
        ASSERT_NE(scene, nullptr);
        GameWorld* world = worldOf(scene);
        EXPECT_FLOAT_EQ(world->getScale(), c.scale);
        EXPECT_EQ(world->getRectCamera(), c.camera);
        // The follow action is what moves the view, so it must be absent on stages that fit the
        // screen.
        EXPECT_EQ(world->getActionByTag(GameWorld::kActionTagCamera) != nullptr, c.follows);
        EXPECT_EQ(world->getPosition(), c.worldPosition);
        EXPECT_EQ(world->getPlayer()->getPosition(), c.player);
        // The player is the invisible target the camera follows, not something to be seen.
        EXPECT_EQ(world->getPlayer()->getOpacity(), 0);
    }
}

TEST_F(ConstructorTest, ShapesWithoutTwoDistinctPointsAreLoggedAndSkipped) {
    // Must exist before the world is built, as the message is logged during construction.
    wexolo_test::LogCapture errors;
    GameWorld* world = buildWorld("one_point");
    // A bad shape costs just itself: the world is still returned, without fill, wall or carrier
    // for that object. Two points are already enough for a fill node and walls, as "two_points"
    // shows above.
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(childrenWithTag(world, 1).empty());
    EXPECT_TRUE(childrenWithTag(world, 110).empty());
    EXPECT_TRUE(childrenWithTag(world, 2).empty());
    // Exactly one message is expected for the one bad object, and the ASSERT also guards the
    // access to the first entry below.
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].find("world: stage map object 1 has fewer than two"), std::string::npos)
        << errors.errors()[0];
}

}  // namespace
}  // namespace world_test
