/*
 * Turns the object groups of a tiled stage map into children of a game world. constructWorld
 * stores the world and the stage number, then hands the objects of the groups it knows to the
 * method for their kind; those methods read the two members, so it has to be the entry point. An
 * outline goes from constructShape to the floor fill as a bare point list, is then closed, and
 * goes on to the walls and a hidden polygon. No result is returned: a sprite or body that cannot
 * be created ends or skips the step concerned.
 */
#include "Game/Layer/WorldConstructor.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "Game/FilledPolygon/PRFilledPolygon.h"
#include "Game/Layer/StageMapAccess.h"
#include "Game/World/BallSprite.h"
#include "Game/World/GameWorld.h"
#include "Game/World/PlayerSprite.h"
#include "Game/World/PolygonNode.h"
#include "Utils/GameViewHelper.h"
#include "Utils/VisibleRect.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"

using namespace engine;

namespace {

const char* const kGoalFrame = "goal_texture.png";
const char* const kBackgroundFrame = "background_texture.png";
const char* const kFillImage = "background_texture.png";
// The stretching centre of the wall frames.
const Rect kWallCapInsets(5, 0, 10, 7);

struct WallFrames {
    const char* under;
    const char* top;
};

Vec2 centreOf(const Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

// The NG test comes first, so red wins whatever the stage. Otherwise the colour changes every five
// stages: 12 lies in 11 to 15 and gives green. Stages 1 to 5 and numbers outside 1 to 30 fall
// through to blue.
WallFrames wallFramesFor(int stage, bool ng) {
    if (ng)
        return {"line_texture_red_1.png", "line_texture_red_2.png"};
    if (stage >= 6 && stage <= 10)
        return {"line_texture_lightblue_1.png", "line_texture_lightblue_2.png"};
    if (stage >= 11 && stage <= 15)
        return {"line_texture_green_1.png", "line_texture_green_2.png"};
    if (stage >= 16 && stage <= 20)
        return {"line_texture_yellow_1.png", "line_texture_yellow_2.png"};
    if (stage >= 21 && stage <= 25)
        return {"line_texture_pink_1.png", "line_texture_pink_2.png"};
    if (stage >= 26 && stage <= 30)
        return {"line_texture_violet_1.png", "line_texture_violet_2.png"};
    return {"line_texture_blue_1.png", "line_texture_blue_2.png"};
}

}  // namespace

void WorldConstructor::constructWorld(GameWorld* world, TMXTiledMap* map, int stage) {
    ENGINE_ASSERT(world != nullptr, "no world to construct");
    ENGINE_ASSERT(map != nullptr, "no stage map to construct from");
    if (!world || !map)
        return;
    _world = world;
    _stage = stage;

    for (const TMXObjectGroup& group : map->getObjectGroups()) {
        const std::string& name = group.getGroupName();
        const ValueVector& objects = group.getObjects();
        if (name == "start_point") {
            for (const Value& object : objects)
                constructStart(object.asValueMap());
        } else if (name == "ball") {
            for (const Value& object : objects)
                constructBall(centreOf(getRectFromProperty(object.asValueMap())));
            // Taken from the whole vector after the loop, so a ball that could not be created is
            // not counted, and a second ball group would add to the total.
            _world->setBallCount(static_cast<int>(_world->_balls.size()));
        } else if (name == "ng_shape") {
            for (const Value& object : objects)
                constructShape(object.asValueMap(), ShapeKind::NG);
        } else if (name == "main_shape") {
            for (const Value& object : objects)
                constructShape(object.asValueMap(), ShapeKind::Main);
        } else if (name == "sub_shape") {
            for (const Value& object : objects)
                constructShape(object.asValueMap(), ShapeKind::Sub);
        } else if (name == "goal_area" || name == "goal_image") {
            // The group name only selects the method; constructGoal goes by each object's own
            // name, so either group may mix areas and images.
            constructGoal(objects);
        }
    }
}

void WorldConstructor::constructStart(const ValueMap& object) {
    const Vec2 start = centreOf(getRectFromProperty(object));
    _world->_startPos = start;

    const float s = _world->getScale();
    const Rect visible = VisibleRect::getVisibleRect();
    const float visibleWidth = visible.size.width;
    // Side margin left when the visible width is scaled by s and centred: 320 wide at s 0.8 gives
    // 320 * 0.2 * 0.5 = 32. At scale 1 it is 0.
    const float m = visibleWidth * (1 - s) * 0.5f;
    const float a = _world->getContentSize().width * s + m / s;
    // The camera is at least as wide as the screen. With the margin of 32, a content width of 320
    // gives 256 + 40 = 296, so 320 is used; a width of 1000 gives 800 + 40 = 840, which is kept.
    const float cameraWidth = a > visibleWidth ? a : visibleWidth;
    const Rect previous = _world->getRectCamera();
    _world->setRectCamera(Rect(-m, previous.origin.y, cameraWidth, previous.size.height));

    PlayerSprite* player = _world->getPlayer();
    player->setPosition(start + Vec2(-m / s, 0));
    // Because of the minimum above, this holds just when both widths are equal, so the stage fits
    // and the world is placed once: a start x of 160 gives (160 - 160) * 0.8 + 32 = 32. A wider
    // stage gets the camera action.
    if (visibleWidth >= cameraWidth) {
        _world->setPosition((visibleWidth * 0.5f - start.x) * s + m, GameViewHelper::getAdHeight());
    } else {
        _world->setCameraAction();
    }

    const Rect& camera = _world->getRectCamera();
    float x = player->getPositionX();
    // Keeps the player half a screen away from the camera's ends; the upper bound is tried only if
    // the lower one does not apply. With the camera of 840 from -32, the bounds are (-32 - 32 +
    // 160) / 0.8 = 120 and -32 + 840 - 160 = 648, so a start x of 700, shifted by 40 to 660, ends
    // at 648.
    const float lo = (camera.origin.x - m + visibleWidth * 0.5f) / s;
    if (lo > x) {
        x = lo;
    } else {
        const float hi = camera.origin.x + camera.size.width - visibleWidth * 0.5f;
        if (hi < x)
            x = hi;
    }
    player->setPositionX(x);
}

void WorldConstructor::constructShape(const ValueMap& object, ShapeKind kind) {
    const auto found = object.find("polylinePoints");
    // Stands in for a missing or wrongly typed property. It is a named local so that the reference
    // below stays valid until the points are converted.
    const ValueVector noPoints;
    const ValueVector& listed = found != object.end() && found->second.getType() == Value::Type::VECTOR
                                    ? found->second.asValueVector()
                                    : noPoints;
    const Vec2 origin(getObjectsFloatValue(object, "x", 0), getObjectsFloatValue(object, "y", 0));
    std::vector<Vec2> points = getObjectsPolyLinePoints(listed, origin);
    // An outline closed in the file repeats its first point at the end. Kept, it would become a
    // zero-length wall once the outline is closed below. The size test comes first because front
    // and back need a non-empty list.
    if (points.size() >= 2 && std::fabs(points.front().x - points.back().x) < FLT_EPSILON &&
        std::fabs(points.front().y - points.back().y) < FLT_EPSILON) {
        points.pop_back();
    }
    // Tested after the pop, so two identical points, which leave one, also end here.
    if (points.size() < 2) {
        ENGINE_LOG_ERROR("world: stage map object %d has fewer than two distinct outline points",
                         getObjectsIntValue(object, "id", 0));
        return;
    }
    const bool ng = kind == ShapeKind::NG;
    constructMoveRangeWithPointList(points, ng);
    // Closed here, also when the file left the outline open.
    points.push_back(points.front());
    constructBorderWithPointList(points, ng);
    // The closing point counts, so 3 means two distinct points: a line that encloses nothing. It
    // keeps its walls but gets no polygon.
    if (points.size() <= 3)
        return;

    Sprite* carrier = Sprite::createWithSpriteFrameName(kGoalFrame);
    if (!carrier)
        return;
    // With anchor and position at zero, the carrier's coordinates coincide with the world's, so
    // the polygon can use the outline points unchanged.
    carrier->setAnchorPoint(Vec2::ZERO);
    carrier->setPosition(Vec2::ZERO);
    carrier->setVisible(false);
    if (PolygonNode* polygon = PolygonNode::create(points, Color4F(1, 0, 0, 0.5f), Color4F(0, 0, 1, 0.5f))) {
        polygon->setName("polygon");
        carrier->addChild(polygon);
    }
    // Sub differs from Main only here: it has the ordinary floor and walls, but its carrier is
    // tagged and listed together with the NG ones.
    if (kind == ShapeKind::Main) {
        _world->addChild(carrier, GameWorld::kTagAllowedArea, GameWorld::kTagAllowedArea);
    } else {
        _world->addChild(carrier, GameWorld::kTagAreaNG, GameWorld::kTagAreaNG);
        _world->_areaNG.push_back(carrier);
    }
}

void WorldConstructor::constructMoveRangeWithPointList(const std::vector<Vec2>& points, bool ng) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(kFillImage);
    if (!texture)
        return;
    FilledPolygon* fill = FilledPolygon::create(texture, points, false);
    if (!fill)
        return;
    fill->setAnchorPoint(Vec2::ZERO);
    fill->setPosition(Vec2::ZERO);
    if (ng)
        fill->setColor(kFillTintNG);
    // The NG fill's z-order places it over the ordinary fill, so its tint shows where an NG area
    // lies on a main one.
    const int tag = ng ? kTagFillNG : kTagFill;
    _world->addChild(fill, tag, tag);
}

void WorldConstructor::constructBorderWithPointList(const std::vector<Vec2>& points, bool ng) {
    const WallFrames frames = wallFramesFor(_stage, ng);
    const int underTag = ng ? kTagWallUnderNG : kTagWallUnder;
    const int topTag = ng ? kTagWallTopNG : kTagWallTop;
    // Writing i + 1 on the left keeps an empty list at no iterations; size() - 1 would wrap round,
    // being unsigned.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2& p = points[i];
        const Vec2 d = points[i + 1] - p;
        ENGINE_ASSERT(!d.isZero(), "zero-length wall segment");
        const float length = d.length();
        const Vec2 direction = d.getNormalized();
        // The factor turns radians into degrees, and setRotation gets the negative: a segment
        // going straight up has the angle 90 and the rotation -90.
        const float angle = math::atan2(d.y, d.x) * 57.29578f;
        // Both layers reach half a line width past the segment: neighbouring walls overlap at corners.
        const Size size(length + kLineWidth * 0.5f, kLineWidth);

        Scale9Sprite* under = Scale9Sprite::createWithSpriteFrameName(frames.under, kWallCapInsets);
        Scale9Sprite* top = Scale9Sprite::createWithSpriteFrameName(frames.top, kWallCapInsets);
        // Ends the whole outline: walls of earlier segments stay and later ones are not built.
        if (!under || !top)
            return;
        _world->addChild(under, underTag, underTag);
        under->setContentSize(size);
        under->setAnchorPoint(Vec2(0, 0.5f));
        // The anchor is the wall's left end, so moving it back a quarter width splits the extra
        // length evenly. A segment from x 0 to 100 is 103.5 long and covers -1.75 to 101.75.
        under->setPosition(p - direction * (kLineWidth * 0.25f));
        under->setRotation(-angle);

        _world->addChild(top, topTag, topTag);
        top->setContentSize(size);
        top->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // A rotated rectangle and its bounding box share their centre, so the top layer lands
        // exactly on the under layer. The under layer's size, anchor, position and rotation must
        // therefore be set before this.
        const Rect underBox = under->getBoundingBox();
        top->setPosition(underBox.getMidX(), underBox.getMidY());
        top->setRotation(-angle);

        // The body is shorter than the picture: for the 100-unit segment, 103.5 - 2.5 = 101, so it
        // passes each end by 0.5 instead of 1.75.
        PhysicsBody* body = PhysicsBody::createBox(
            Size(top->getContentSize().width - 2.5f, top->getContentSize().height), PhysicsMaterial(1, 1, 0));
        if (!body)
            continue;
        body->setDynamic(false);
        // The category is what tells an NG wall's body from an ordinary one; the contact mask is
        // the same for both.
        body->setCategoryBitmask(ng ? GameWorld::kCategoryWallNG : GameWorld::kCategoryWall);
        body->setContactTestBitmask(GameWorld::kContactWall);
        top->setPhysicsBody(body);
    }
}

void WorldConstructor::constructGoal(const ValueVector& objects) {
    for (const Value& value : objects) {
        const ValueMap& object = value.asValueMap();
        const std::string name = getObjectStringValue(object, "name", "");
        if (name != "goal_area" && name != "goal_image")
            continue;
        const Rect r = getRectFromProperty(object);
        // Serves only to read the tile size and is not added to a node.
        Sprite* measure = Sprite::createWithSpriteFrameName(kGoalFrame);
        if (!measure)
            return;
        const Size tile = measure->getContentSize();
        // Rounded up so the tiles cover the whole rectangle: a width of 50 with tiles of 20 takes
        // 3 columns, and the clipping cuts off the extra 10.
        const int columns = static_cast<int>(std::ceil(r.size.width / tile.width));
        const int rows = static_cast<int>(std::ceil(r.size.height / tile.height));
        const int order = getObjectsIntValue(object, "zorder", 0);

        if (!getObjectsBoolValue(object, "no_image", false)) {
            Sprite* container = Sprite::create();
            Sprite* stencil = Sprite::createWithSpriteFrameName(kBackgroundFrame);
            ClippingNode* clip = stencil ? ClippingNode::create(stencil) : nullptr;
            if (!container || !clip)
                return;
            container->setAnchorPoint(Vec2::ZERO);
            container->setPosition(Vec2::ZERO);
            container->setContentSize(r.size);
            for (int i = 0; i < columns; ++i) {
                for (int j = 0; j < rows; ++j) {
                    Sprite* piece = Sprite::createWithSpriteFrameName(kGoalFrame);
                    container->addChild(piece, 0, 0);
                    piece->setAnchorPoint(Vec2::ZERO);
                    piece->setPosition(static_cast<float>(i) * tile.width,
                                       static_cast<float>(j) * tile.height);
                }
            }
            stencil->setAnchorPoint(Vec2::ZERO);
            // Measured before the scale is set, so the quotient stretches the stencil to the
            // object's size: 20 wide for a rectangle of 50 gives 2.5.
            const Size stencilBox = stencil->getBoundingBox().size;
            stencil->setScale(r.size.width / stencilBox.width, r.size.height / stencilBox.height);
            stencil->setPosition(Vec2::ZERO);
            clip->addChild(container);
            clip->setInverted(false);
            clip->setAlphaThreshold(0);
            clip->setPosition(r.origin);
            _world->addChild(clip, order + kGoalPictureTagBase, order + kGoalPictureTagBase);
        }

        if (name == "goal_area") {
            Sprite* sensor = Sprite::createWithSpriteFrameName(kBackgroundFrame);
            PhysicsBody* body = PhysicsBody::createBox(r.size, PhysicsMaterial(1, 0, 0));
            if (!sensor || !body)
                continue;
            // Full transparency hides the sprite while the node, and with it the body, stays
            // active. The body alone has the object's size; the sprite keeps that of its frame.
            sensor->setOpacity(0);
            body->setDynamic(false);
            sensor->setPhysicsBody(body);
            sensor->setPosition(centreOf(r));
            body->setCategoryBitmask(GameWorld::kCategoryGoal);
            body->setContactTestBitmask(GameWorld::kContactGoal);
            body->setCollisionBitmask(GameWorld::kCollisionGoal);
            _world->addChild(sensor, kTagGoalSensor, kTagGoalSensor);
        }
    }
}

void WorldConstructor::constructBall(const Vec2& position) {
    BallSprite* ball = BallSprite::create();
    if (!ball)
        return;
    // The circle is one unit smaller in radius than the picture: a ball 30 wide gets 14.
    PhysicsBody* body =
        PhysicsBody::createCircle(ball->getContentSize().width * 0.5f - 1, PhysicsMaterial(1, 1, 0));
    if (!body)
        return;
    body->setDynamic(true);
    ball->setPhysicsBody(body);
    ball->setPosition(position);
    // Replaces the mass that follows from density and area, so the same impulse changes the speed
    // of balls of different sizes equally.
    body->setMass(1);
    body->setRotationEnable(false);
    body->setCategoryBitmask(GameWorld::kCategoryBall);
    body->setContactTestBitmask(GameWorld::kContactBall);
    ball->setposPre(position);
    ball->setposPreMark(position);
    _world->addChild(ball, GameWorld::kTagBall, GameWorld::kTagBall);
    ball->setTrailParent(_world);
    _world->_balls.push_back(ball);
}
