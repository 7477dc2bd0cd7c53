/*
 * Plays out a stage: a guide becomes a fused bomb, the bomb a blast, and the blast's contacts push
 * balls towards goals or deadly walls. A touch goes through showGuide, processPlayerMove and
 * placeBomb, whose fuse ends in explosionBomb. The particles made there carry the blast's centre
 * and bomb number, which pushBall reads when a contact reports a ball. update steps the balls,
 * watches for a clear or for rest, and either ends the attempt or prepares the next bomb.
 * _isBombSetting gates new bombs, and _isEndDecided lets the end be decided only once.
 */
#include "Game/World/GameWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Game/World/Attempt.h"
#include "Game/World/BallExplosionSprite.h"
#include "Game/World/BallSprite.h"
#include "Game/World/BombGeometry.h"
#include "Game/World/PlayEvents.h"
#include "Game/World/PlayerSprite.h"
#include "Game/World/PolygonNode.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/Shake.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Follow.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kBombFrame = "main_bomb_1.png";
const std::vector<std::string> kFuseFrames = {"main_bomb_1.png", "main_bomb_2.png", "main_bomb_1.png",
                                              "main_bomb_2.png"};
// One play of the four fuse frames per delay: 1.8 s in all.
constexpr std::array<float, 5> kFuseFrameDelays = {0.2f, 0.1f, 0.05f, 0.05f, 0.05f};
constexpr float kGuideFrameDelay = 0.2f;
constexpr float kBombFadeOut = 0.1f;
constexpr uint8_t kOpacityIllegal = 100;
constexpr uint8_t kOpacityLegal = 255;

const char* const kBlastFrame = "main_effect_blast_1.png";
constexpr float kBlastFrameDelay = 0.1f;
constexpr float kBlastFadeOut = 0.1f;
// explosionBomb spaces the particles by a fixed 10 degrees, so 36 of them make exactly one full
// circle; change the two together.
constexpr int kBlastParticles = 36;
constexpr float kBlastParticleStep = 0.1f;
// Each leg of a particle's flight, as a fraction of the blast radius; they end on the push rings.
constexpr std::array<float, 4> kBlastParticleLegs = {35.0f / 133, 65.0f / 133, 23.0f / 133, 10.0f / 133};
// Room made when a stage is built, so that play allocates no marks and no children: the most marks one
// attempt lays on a shipped stage is 243 (stage 34, of every tap the solver's finest grid tries), and the
// most other children a world holds is under 50.
constexpr size_t kTrailMarksReserved = 256;
constexpr size_t kOtherChildrenReserved = 64;
// Call actions made in play: a push and a score per ball (a shipped stage has at most 3), the fuse's and
// the end's, with room to spare.
constexpr size_t kCallsReserved = 16;
constexpr float kShakeDuration = 0.3f;
constexpr float kShakeStrength = 2.5f;

struct PushRing {
    float gapLimit;  // fraction of the blast radius; the gap must be strictly less
    float magnitude;
};
// Ordered from the centre outwards, because pushMagnitude takes the first ring that fits. For a
// blast radius of 133 the limits are 35, 50, 65, 80, 100, 123 and 133.
constexpr std::array<PushRing, 7> kPushRings = {{{0.2631579f, 200},
                                                 {0.37593985f, 180},
                                                 {0.48872182f, 155},
                                                 {0.60150373f, 130},
                                                 {0.7518797f, 100},
                                                 {0.924812f, 50},
                                                 {1.0f, 20}}};

constexpr float kScoreMove = 0.5f;
constexpr float kScoreShrink = 0.5f;
constexpr float kScoreScale = 0.1f;
constexpr float kBallDeadFrameDelay = 0.1f;

// Null when the area has no child named "polygon" or that child is of another type.
// isBombSpotLegal skips such a forbidden area, but treats such an allowed area as having no legal
// spot.
const PolygonNode* polygonOf(const Node* area) {
    return dynamic_cast<const PolygonNode*>(area->getChildByName("polygon"));
}

// Whether one of the four probe points at `radius` around `centre`, or `centre` itself (tested in this
// order), lies inside the polygon when `inside`, or outside it when not.
bool probeHits(const PolygonNode* polygon, const Vec2& centre, float radius, bool inside) {
    // Only these five points are sampled, not the whole circle. One match is enough: with `inside`
    // true a single point in a forbidden polygon is a hit, with `inside` false a single point
    // outside the allowed one is.
    const std::array<Vec2, 5> points = {centre + Vec2(-1, 0) * radius, centre + Vec2(0, 1) * radius,
                                        centre + Vec2(1, 0) * radius, centre + Vec2(0, -1) * radius, centre};
    for (const Vec2& point : points) {
        const bool in = polygon->containsPoint(point);
        ENGINE_LOG("%s", in ? "範囲内" : "範囲外");
        if (in == inside)
            return true;
    }
    return false;
}

// A ball overlapping the blast centre has a negative gap and gets the strongest push. A gap equal
// to the radius is already out of reach and gives 0. For a radius of 133, a gap of 40 misses the
// first ring (35) and falls in the second, giving 180.
float pushMagnitude(float gap, float radius) {
    for (const PushRing& ring : kPushRings) {
        if (gap < radius * ring.gapLimit)
            return ring.magnitude;
    }
    return 0;
}

// Half the height of the first blast picture, unscaled; 0 when the frame is missing.
float blastRadius() {
    // Named once: every push of a ball asks.
    static const std::string kBlastFrameName = kBlastFrame;
    const SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kBlastFrameName);
    return frame ? frame->getOriginalSize().height * 0.5f : 0;
}

}  // namespace

// The attempt and the events are stored as plain pointers, so they must outlive the world. Either
// may be null: without an attempt bombs go uncounted and update decides no end; without events
// nobody is told.
GameWorld* GameWorld::create(const Size& size, Attempt* attempt, PlayEvents* events) {
    auto* world = new GameWorld();
    world->_attempt = attempt;
    world->_events = events;
    if (world->initWithSize(size)) {
        world->autorelease();
        return world;
    }
    delete world;
    return nullptr;
}

bool GameWorld::initWithSize(const Size& size) {
    if (!Node::init())
        return false;
    setContentSize(size);
    BallExplosionSprite::reservePooled(kTrailMarksReserved + kBlastParticles);
    CallFunc::reservePooled(kCallsReserved);
    reserveChildren(kOtherChildrenReserved + kTrailMarksReserved + kBlastParticles);

    _player = PlayerSprite::create();
    if (!_player)
        return false;
    // The world keeps its own reference, released in the destructor, because _player is used
    // directly by the camera and by processPlayerMove.
    _player->retain();
    _player->setOpacity(0);
    addChild(_player, kTagPlayer, kTagPlayer);

    // The display scale by the game layer's rule, for the first camera rectangle.
    const Rect visible = VisibleRect::getVisibleRect();
    float s = (visible.size.height - 2 * GameViewHelper::getAdHeight()) / size.height;
    s *= GameViewHelper::squarerScreenScale();
    if (s > 1)
        s = 1;
    // Half the screen width left free when the world is shown at scale s. With a visible width of
    // 640, a world 1000 wide and s = 0.8, m is 64 and m / s is 80, so the camera rectangle starts
    // at x = -80 and is 800 + 80 = 880 wide.
    const float m = visible.size.width * (1 - s) * 0.5f;
    float width = size.width * s + m / s;
    // The rectangle is at least as wide as the screen, which leaves the camera a valid range in a
    // narrow stage.
    if (width <= visible.size.width)
        width = visible.size.width;
    _rectCamera = Rect(-(m / s), 0, width, size.height * s);

    EventListenerPhysicsContact* listener = EventListenerPhysicsContact::create();
    if (!listener)
        return false;
    listener->onContactBegin = [this](PhysicsContact& contact) { return onContactBegin(contact); };
    listener->onContactPreSolve = [this](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
        return onContactPreSolve(contact, solve);
    };
    listener->onContactSeparate = [this](PhysicsContact& contact) { onContactSeparate(contact); };
    // The callbacks capture the bare world pointer, so the listener is registered against this
    // node.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

GameWorld::~GameWorld() {
    safeRelease(_player);
}

// The lists hold plain pointers, so the child leaves them before Node can let go of it. A child in
// neither list changes nothing there. Children up to kTagBallMark are part of the still picture,
// which must be drawn again without this one.
void GameWorld::removeChild(Node* child, bool cleanup) {
    if (child && child->getLocalZOrder() <= kTagBallMark)
        _stillPicture.redraw();
    _balls.erase(std::remove(_balls.begin(), _balls.end(), child), _balls.end());
    _areaNG.erase(std::remove(_areaNG.begin(), _areaNG.end(), child), _areaNG.end());
    Node::removeChild(child, cleanup);
}

// Same bookkeeping as removeChild, done for the whole set at once: the lists are emptied before
// the children go.
void GameWorld::removeAllChildrenWithCleanup(bool cleanup) {
    _balls.clear();
    _areaNG.clear();
    _stillPicture.redraw();
    Node::removeAllChildrenWithCleanup(cleanup);
}

// Follow runs on the world itself and shifts it so that the invisible player stays in view within
// _rectCamera. Scrolling is therefore done by moving the player.
void GameWorld::setCameraAction() {
    Action* follow = Follow::create(_player, _rectCamera);
    follow->setTag(kActionTagCamera);
    runAction(follow);
}

// --- bombs ---

bool GameWorld::isAnyBallMoving() const {
    for (const BallSprite* ball : _balls) {
        const PhysicsBody* body = ball->getPhysicsBody();
        // A ball without a body, scored or lost, counts as still. The exact test works because
        // BallSprite::update sets slow velocities to zero.
        if (body && !body->getVelocity().isZero())
            return true;
    }
    return false;
}

// `centre` is the centre of the bomb's circular body in world coordinates, not the sprite's
// position; callers holding a sprite position must add geometry.offset first.
bool GameWorld::isBombSpotLegal(const Vec2& centre, const BombGeometry& geometry) const {
    for (const Node* area : _areaNG) {
        const PolygonNode* polygon = polygonOf(area);
        if (polygon && probeHits(polygon, centre, geometry.probe, true))
            return false;
    }
    // A stage without an allowed area has no legal spot at all.
    const Node* allowed = getChildByTag(kTagAllowedArea);
    const PolygonNode* polygon = allowed ? polygonOf(allowed) : nullptr;
    // The allowed area is probed at half the radius used for forbidden ones, so a bomb may
    // overhang its edge a little. For a box 62 wide the probes are about 23 and 11.5 units.
    if (!polygon || probeHits(polygon, centre, geometry.probe * 0.5f, false))
        return false;
    for (const BallSprite* ball : _balls) {
        // The ball's radius plus the bomb's full body radius, without the 1 unit the physics body
        // gives up. A ball 40 high and a bomb box 68 high need 20 + 23 = 43 units between centres.
        const float clearance =
            ball->getBoundingBox().size.height * 0.5f + geometry.height * BombGeometry::kBodyRadius;
        if (ball->getPosition().distance(centre) < clearance)
            return false;
    }
    return true;
}

// The flag alone is not enough: a burning bomb, a blast still on show or a rolling ball each hold
// the next bomb back.
bool GameWorld::canSetBomb() const {
    return _isBombSetting && !getChildByTag(kTagBomb) && !getChildByTag(kTagBlast) && !isAnyBallMoving();
}

void GameWorld::showGuide(const Vec2& position) {
    if (!canSetBomb())
        return;
    Sprite* guide = Sprite::createWithSpriteFrameName(kBombFrame);
    if (!guide)
        return;
    const BombGeometry geometry(guide->getBoundingBox().size);
    // The guide's body centre stands above a finger, on a mouse pointer.
    const Vec2 centre = convertToNodeSpace(position) + Vec2(0, _guideLifted ? geometry.lift : 0);
    // An illegal spot still gets a guide, only a faint one, so that it can be dragged to a legal
    // place.
    if (!isBombSpotLegal(centre, geometry))
        guide->setOpacity(kOpacityIllegal);
    // Turns the body centre into a sprite position; placeBomb and checkBombSetting add the same
    // offset back before they test the spot.
    guide->setPosition(centre - geometry.offset);
    addChild(guide, kTagGuideBomb, kTagGuideBomb);
    guide->runAction(RepeatForever::create(AnimateCreator::createAnimate(kFuseFrames, kGuideFrameDelay)));
}

void GameWorld::placeBomb() {
    Node* guide = getChildByTag(kTagGuideBomb);
    if (!guide)
        return;
    // Read before the guide is removed, as the removal may destroy it.
    const Vec2 guidePos = guide->getPosition();
    guide->removeFromParent();
    // The guide is gone by now whatever the outcome. The conditions are tested again because a
    // ball may have started to move since the guide was shown.
    if (!canSetBomb())
        return;

    Sprite* bomb = Sprite::createWithSpriteFrameName(kBombFrame);
    if (!bomb)
        return;
    const BombGeometry geometry(bomb->getBoundingBox().size);
    // The bomb is set where the guide stood.
    if (!isBombSpotLegal(guidePos + geometry.offset, geometry))
        return;

    int index = 0;
    if (_attempt) {
        if (_attempt->getBomb() >= _attempt->getBombMax()) {
            ENGINE_LOG("爆弾ないよ");
            return;
        }
        // The number is read after the count goes up, so the first bomb of a started attempt is
        // number 1. Balls remember this number to be pushed once per bomb.
        _attempt->addBomb(1);
        index = _attempt->getBomb();
        // Restarts the wait that update measures, and lets it announce the next bomb once more.
        _bombTimer = 0;
        _isNext = false;
        if (_events)
            _events->bombCounted();
    }

    // The circle is shifted by the offset to sit on the round part of the picture, whose centre is
    // not the sprite's.
    PhysicsBody* body =
        PhysicsBody::createCircle(geometry.bodyRadius, PhysicsMaterial(1, 1, 0), geometry.offset);
    if (!body)
        return;
    body->setDynamic(true);
    body->setMass(1);
    body->setRotationEnable(false);
    body->setCategoryBitmask(kCategoryBomb);
    body->setContactTestBitmask(kContactBomb);
    bomb->setPhysicsBody(body);
    bomb->setPosition(guidePos);
    addChild(bomb, kTagBomb, kTagBomb);

    // The steps run in order: 1.8 s of flicker, a 0.1 s fade, the explosion, then removal. The
    // blast thus comes 1.9 s after the bomb is set.
    std::vector<FiniteTimeAction*> fuse;
    for (float delay : kFuseFrameDelays)
        fuse.push_back(AnimateCreator::createAnimate(kFuseFrames, delay));
    fuse.push_back(FadeOut::create(kBombFadeOut));
    // The blast centre is taken when the fuse ends: a bomb shoved by a ball explodes where it lies.
    const Vec2 offset = geometry.offset;
    fuse.push_back(CallFunc::create(
        [this, bomb, offset, index] { explosionBomb(bomb->getPosition() + offset, index); }));
    // Has to stay behind the call, which still reads the bomb's position.
    fuse.push_back(RemoveSelf::create());
    bomb->runAction(Sequence::create(fuse));
    // Stays false until the delayed call made in update turns it on again.
    _isBombSetting = false;
}

bool GameWorld::checkBombSetting() {
    const Node* guide = getChildByTag(kTagGuideBomb);
    if (!guide)
        return false;
    const BombGeometry geometry(guide->getBoundingBox().size);
    return isBombSpotLegal(guide->getPosition() + geometry.offset, geometry);
}

// Judges the spot a lifted guide would take for a touch at `position`. The sprite is made only to
// measure the picture and is not added to the world.
bool GameWorld::isTouchSpotLegal(const Vec2& position) const {
    const Sprite* bomb = Sprite::createWithSpriteFrameName(kBombFrame);
    if (!bomb)
        return false;
    const BombGeometry geometry(bomb->getBoundingBox().size);
    return isBombSpotLegal(convertToNodeSpace(position) + Vec2(0, geometry.lift), geometry);
}

// True only when the player, and with it the view, was moved. Dragging the guide returns false, as
// does an empty move.
bool GameWorld::processPlayerMove(const Vec2& delta) {
    if (delta.isZero())
        return false;
    if (Node* guide = getChildByTag(kTagGuideBomb)) {
        // The drag is in screen units, so it is divided by the scale to keep the guide under the
        // finger: at scale 0.5, 10 units of drag move it 20.
        guide->setPosition(guide->getPosition() + delta / getScale());
        guide->setOpacity(checkBombSetting() ? kOpacityLegal : kOpacityIllegal);
        return false;
    }
    const float s = getScale();
    const Rect visible = VisibleRect::getVisibleRect();
    // The player goes against the drag, so that the stage seems to follow the finger.
    float x = _player->getPositionX() - delta.x;
    const float m = visible.size.width * (1 - s) * 0.5f;
    ENGINE_LOG("scale:%f", static_cast<double>(s));
    // Keeps the view inside the camera rectangle. At scale 1 with a visible width of 640 and a
    // world 1000 wide, x stays between 320 and 680; in a world no wider than the screen both
    // limits are 320 and the view cannot scroll.
    const float lo = (_rectCamera.origin.x - m + visible.size.width * 0.5f) / s;
    if (lo > x) {
        x = lo;
    } else {
        const float hi = _rectCamera.origin.x + _rectCamera.size.width - visible.size.width * 0.5f;
        if (hi < x)
            x = hi;
    }
    _player->setPosition(x, visible.size.height * 0.5f);
    return true;
}

// `centre` is a world point and `index` the bomb's number. The picture is only for show; the
// pushes come from the invisible particles, which meet the balls as physics bodies.
void GameWorld::explosionBomb(const Vec2& centre, int index) {
    SoundManager::getInstance()->playSound("SE_Explo.mp3", false, 1.0f, 0.0f, 1.0f);

    Sprite* blast = Sprite::createWithSpriteFrameName(kBlastFrame);
    if (!blast)
        return;
    const float radius = blastRadius();
    blast->setPosition(centre);
    // While the picture is a child, canSetBomb refuses: four frames of 0.1 s and a 0.1 s fade, 0.5
    // s in all.
    addChild(blast, kTagBlast, kTagBlast);
    blast->runAction(
        Sequence::create(AnimateCreator::createAnimate("main_effect_blast_%d.png", 1, 4, kBlastFrameDelay),
                         FadeOut::create(kBlastFadeOut), RemoveSelf::create()));

    for (int k = 0; k < kBlastParticles; ++k) {
        const float angle = static_cast<float>(10 * k) * static_cast<float>(M_PI) / 180.0f;
        // Steps of 10 degrees from the positive x axis: k = 9 is 90 degrees and points straight
        // up.
        const Vec2 direction(math::cos(angle), math::sin(angle));
        BallExplosionSprite* particle = BallExplosionSprite::create();
        if (!particle)
            return;
        PhysicsBody* body =
            PhysicsBody::createCircle(particle->getContentSize().width * 0.5f - 1, PhysicsMaterial(1, 1, 0));
        if (!body) {
            ENGINE_LOG_ERROR("world: the frame main_ball_mark.png is too small for a blast particle's body");
            return;
        }
        body->setDynamic(true);
        particle->setPhysicsBody(body);
        particle->setPosition(centre);
        particle->setVisible(false);
        body->setMass(1);
        body->setRotationEnable(false);
        body->setCategoryBitmask(kCategoryBlast);
        body->setContactTestBitmask(kContactBlast);
        body->setCollisionBitmask(kCollisionBlast);
        addChild(particle, kTagBlastParticle, kTagBlastParticle);
        // pushBall needs these two: the centre to measure the gap from, since the particle itself
        // has moved on, and the number to ignore the rest of this blast.
        particle->setGoalStart(centre);
        particle->setIndexExplosion(index);
        std::vector<FiniteTimeAction*> flight;
        // The legs add up to the whole radius, 35 + 65 + 23 + 10 = 133, and take 0.1 s each, so a
        // particle that meets no wall reaches the edge after 0.4 s and is removed.
        for (float leg : kBlastParticleLegs)
            flight.push_back(MoveBy::create(kBlastParticleStep, direction * (radius * leg)));
        flight.push_back(RemoveSelf::create());
        particle->runAction(Sequence::create(flight));
    }

    // Shakes the parent, because the world's own position is driven by the Follow action.
    if (Node* parent = getParent())
        parent->runAction(Shake::create(kShakeDuration, kShakeStrength));
}

// --- contacts ---

namespace {

// The two bodies of a contact, their nodes and categories; `ball` is A's node when it is a ball, else B's.
struct ContactPair {
    // The nodes may be null here. A dynamic_cast of null gives null, so the pair can be built
    // first and checked with valid() afterwards.
    explicit ContactPair(const PhysicsContact& contact) {
        const PhysicsBody* bodyA = contact.getShapeA()->getBody();
        const PhysicsBody* bodyB = contact.getShapeB()->getBody();
        nodeA = bodyA->getNode();
        nodeB = bodyB->getNode();
        categoryA = bodyA->getCategoryBitmask();
        categoryB = bodyB->getCategoryBitmask();
        // Only a ball's body has the ball's category; the many pairs of a blast's particles need no
        // cast that is bound to fail.
        if (categoryA == GameWorld::kCategoryBall)
            ball = dynamic_cast<BallSprite*>(nodeA);
        if (!ball && categoryB == GameWorld::kCategoryBall)
            ball = dynamic_cast<BallSprite*>(nodeB);
    }
    // Both nodes still exist (a body whose node was destroyed may still report its separation).
    bool valid() const { return nodeA && nodeB; }
    // Matches in either order, so the callbacks need not care which body is A.
    bool is(uint32_t x, uint32_t y) const {
        return (categoryA == x && categoryB == y) || (categoryA == y && categoryB == x);
    }
    // The node of the body with category `category` (A's when both have it).
    Node* nodeOf(uint32_t category) const { return categoryA == category ? nodeA : nodeB; }

    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
    uint32_t categoryA = 0;
    uint32_t categoryB = 0;
    BallSprite* ball = nullptr;
};

}  // namespace

// Sorts the contact by the categories of its two bodies. Pairs that must pass through each other
// return false; the others return true and collide as usual.
bool GameWorld::onContactBegin(PhysicsContact& contact) {
    const ContactPair pair(contact);
    if (!pair.valid())
        return true;
    BallSprite* ball = pair.ball;

    if (pair.is(kCategoryBall, kCategoryBall)) {
        auto* ballA = dynamic_cast<BallSprite*>(pair.nodeA);
        auto* ballB = dynamic_cast<BallSprite*>(pair.nodeB);
        if (!ballA || !ballB)
            return true;
        // A collision bends the path, so both trails start again here; otherwise later marks would
        // be laid from a point on the old line.
        ballA->createBallMark(ballA->getPosition(), true);
        ballB->createBallMark(ballB->getPosition(), true);
        // Being in play spreads by touch: a ball hit by one that a bomb has set going may bounce
        // audibly and score as well.
        if (ballA->getIsStartPhysics() || ballB->getIsStartPhysics()) {
            ballA->setIsStartPhysics(true);
            ballB->setIsStartPhysics(true);
        }
        return true;
    }
    if (pair.is(kCategoryBall, kCategoryWall)) {
        if (!ball)
            return true;
        if (ball->getIsStartPhysics())
            SoundManager::getInstance()->playSound("SE_Bound.mp3", false, 1.0f, 0.0f, 1.0f);
        // Touching a second wall shape before the first contact separates does not restart the
        // trail again.
        if (!ball->getIsContactBegin()) {
            ball->setIsContactBegin(true);
            ball->setIsContactPre(false);
            ball->createBallMark(ball->getPosition(), true);
        }
        return true;
    }
    if (pair.is(kCategoryBall, kCategoryWallNG)) {
        // A ball that has scored can no longer be lost.
        if (ball && !ball->getIsGoal())
            ballLost(ball);
        return true;
    }
    if (pair.is(kCategoryBall, kCategoryGoal)) {
        // A ball that has not been touched yet does not score, even if it lies on a goal.
        if (ball && ball->getIsStartPhysics())
            ballScored(ball, pair.nodeOf(kCategoryGoal));
        return true;
    }
    if (pair.is(kCategoryBall, kCategoryBomb)) {
        ENGINE_LOG("爆弾！！");
        if (ball) {
            ball->setIsStartPhysics(true);
            ball->setIsContactPre(false);
        }
        return true;
    }
    if (pair.is(kCategoryBall, kCategoryBlast)) {
        ENGINE_LOG("爆発！！");
        if (ball)
            pushBall(ball, pair.nodeOf(kCategoryBlast));
        // The particle passes through the ball; the only push is the impulse worked out in
        // pushBall.
        return false;
    }
    if (pair.is(kCategoryBomb, kCategoryBlast))
        return false;
    if (pair.is(kCategoryBlast, kCategoryWall) || pair.is(kCategoryBlast, kCategoryWallNG)) {
        // Walls shield what lies behind them. The body leaves the world when the step ends.
        pair.nodeOf(kCategoryBlast)->removeFromParent();
        return true;
    }
    // All particles of a blast start at one point and would otherwise knock each other off course.
    if (pair.is(kCategoryBlast, kCategoryBlast))
        return false;
    return true;
}

bool GameWorld::onContactPreSolve(PhysicsContact& contact, PhysicsContactPreSolve&) {
    const ContactPair pair(contact);
    if (!pair.valid() || !pair.ball || !pair.is(kCategoryBall, kCategoryWall))
        return true;
    // An ordinary wall pushes the ball back in the first solver step of each contact only.
    if (pair.ball->getIsContactPre())
        return false;
    // Cleared by a separation, a newly counted wall contact, a bomb's touch or a push, after which
    // the wall acts once more.
    pair.ball->setIsContactPre(true);
    return true;
}

void GameWorld::onContactSeparate(PhysicsContact& contact) {
    const ContactPair pair(contact);
    if (!pair.valid() || !pair.ball || !pair.is(kCategoryBall, kCategoryWall))
        return;
    // Both flags are reset, so the next touch counts as a new contact and gets its own bounce.
    pair.ball->setIsContactBegin(false);
    pair.ball->setIsContactPre(false);
}

void GameWorld::pushBall(BallSprite* ball, const Node* blast) {
    ball->setIsStartPhysics(true);
    // A ball pushed while it leans on a wall must be thrown back by that wall once more.
    ball->setIsContactPre(false);
    const auto* particle = dynamic_cast<const BallExplosionSprite*>(blast);
    if (!particle)
        return;
    // The other particles of the same blast reach the ball too, and push nothing.
    const int bomb = particle->getIndexExplosion();
    if (ball->isPushedBy(bomb))
        return;
    ball->addIndexExplosion(bomb);
    ball->createBallMark(ball->getPosition(), true);

    const Vec2& centre = particle->getGoalStart();
    // Measured from the blast centre to the near edge of the ball, not to its centre.
    const float gap = centre.distance(ball->getPosition()) - ball->getBoundingBox().size.height * 0.5f;
    // The angle below points from the ball to the blast, so the minus sign drives the ball away.
    // At scale 1 and radius 133, a blast at (0, 0) and a ball 40 high at (90, 0) give a gap of 70
    // and a magnitude of 130; the angle is 180 degrees, and the impulse (130, 0).
    const float k = -pushMagnitude(gap, blastRadius()) * getScale();
    const float angle = (centre - ball->getPosition()).getAngle();
    const Vec2 impulse = Vec2(math::cos(angle), math::sin(angle)) * k;
    // Applied after the step, not inside it.
    ball->runAction(CallFunc::create([ball, impulse] {
        // The body is looked up again, since the ball may have been scored or lost in the
        // meantime.
        if (PhysicsBody* body = ball->getPhysicsBody())
            body->applyImpulse(impulse);
    }));
}

// One lost ball ends the attempt, whatever the others do. The ball is only hidden and stays a
// child; without a body it takes no further part in contacts or in the test for rest.
void GameWorld::ballLost(BallSprite* ball) {
    createBallDead(ball->getPosition());
    ball->setPhysicsBody(nullptr);
    ball->setVisible(false);
    decideEnd();
}

void GameWorld::ballScored(BallSprite* ball, const Node* goal) {
    // Set at once, so update counts the ball at its next step without waiting for the animation.
    ball->setIsGoal(true);
    ball->setPhysicsBody(nullptr);
    // The ball glides to the goal for 0.5 s, then fades and shrinks for 0.5 s; the particles
    // appear as the shrinking starts.
    ball->runAction(Sequence::create(
        MoveTo::create(kScoreMove, goal->getPosition()),
        Spawn::create(FadeOut::create(kScoreShrink), ScaleTo::create(kScoreShrink, kScoreScale),
                      CallFunc::create([this, ball] { createGoalParticle(ball->getPosition()); }))));
}

// Only the first cause counts. endDecided is reported at once and attemptEnded after kEndDelay,
// which leaves time for the effects to play.
void GameWorld::decideEnd() {
    if (_isEndDecided)
        return;
    _isEndDecided = true;
    if (_events)
        _events->endDecided();
    runAction(Sequence::create(DelayTime::create(kEndDelay), CallFunc::create([this] {
                                   if (_events)
                                       _events->attemptEnded();
                               })));
}

// --- frame step and effects ---

void GameWorld::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                      uint32_t parentFlags) {
    if (!isVisible())
        return;
    const engine::AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The split below is a binary search, so the children must be in z-order first, with the still
    // ones in front.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    const auto firstMoving = std::partition_point(children.begin(), children.end(), [](const Node* child) {
        return child->getLocalZOrder() <= kTagBallMark;
    });
    // Nothing of the scene lies under the world: the picture starts from the frame's clear colour and,
    // when that is opaque, replaces the frame under it.
    const engine::Color4F& clear = renderer->getClearColor();
    _stillPicture.setBackdrop(clear);
    _stillPicture.setOpaque(clear.a >= 1);
    _stillPicture.visit(renderer, transform, children.data(),
                        static_cast<size_t>(firstMoving - children.begin()), parentFlags);
    // Everything above the trail marks is drawn anew each frame.
    for (auto it = firstMoving; it != children.end(); ++it)
        (*it)->visit(renderer, transform, parentFlags);
}

void GameWorld::reorderChild(Node* child, int localZOrder) {
    // Both the old and the new order matter: a child moving into the still range must be painted
    // in, one moving out must vanish from it.
    if (child && (child->getLocalZOrder() <= kTagBallMark || localZOrder <= kTagBallMark))
        _stillPicture.redraw();
    Node::reorderChild(child, localZOrder);
}

void GameWorld::update(float dt) {
    _bombTimer += dt;
    int goals = 0;
    bool atRest = true;
    for (BallSprite* ball : _balls) {
        // Balls are stepped before their speed is read, so one brought to a stop in this step
        // already counts as at rest.
        ball->update(dt);
        if (ball->getIsGoal())
            ++goals;
        const PhysicsBody* body = ball->getPhysicsBody();
        if (body && !body->getVelocity().isZero())
            atRest = false;
    }

    // Once the end is decided the balls still roll and slow down, but a clear can no longer be
    // recorded.
    if (!_attempt || _isEndDecided)
        return;

    // The clear comes first: a stage with every ball in the goal is never failed by the bomb rule.
    if (_ballCount == goals) {
        _attempt->setIsGameClear(true);
        decideEnd();
        return;
    }
    // The last bomb is spent and everything has come to rest without a clear. _bombTimer runs from
    // the moment the bomb is set, so kRestDelay has to outlast the 1.9 s fuse; otherwise a still
    // stage would end before its blast.
    if (_attempt->getBomb() == _attempt->getBombMax() && _bombTimer > kRestDelay && atRest) {
        ENGINE_LOG("ゲーム終了");
        decideEnd();
        return;
    }
    if (!_isNext && _bombTimer > kRestDelay && atRest) {
        if (_events)
            _events->nextBombComing();
        // Keeps the announcement to one per bomb, as these conditions stay true on the following
        // steps.
        _isNext = true;
        runAction(Sequence::create(DelayTime::create(kNextBombDelay),
                                   CallFunc::create([this] { _isBombSetting = true; })));
    }
}

void GameWorld::createBallDead(const Vec2& position) {
    Sprite* effect = Sprite::createWithSpriteFrameName("main_effect_ball_1.png");
    if (!effect)
        return;
    effect->setPosition(position);
    addChild(effect, kTagBall, kTagBall);
    effect->runAction(
        Sequence::create(AnimateCreator::createAnimate("main_effect_ball_%d.png", 1, 4, kBallDeadFrameDelay),
                         RemoveSelf::create()));
}

void GameWorld::createGoalParticle(const Vec2& position) {
    SoundManager::getInstance()->playSound("SE_Goal.mp3", false, 1.0f, 0.0f, 1.0f);
    ParticleSystemQuad* particle = ParticleSystemQuad::create("test_particle_circles.plist");
    if (!particle)
        return;
    particle->setPosition(position);
    // Without this the finished effect would remain a child of the world.
    particle->setAutoRemoveOnFinish(true);
    addChild(particle, kTagGoalParticle, kTagGoalParticle);
}
