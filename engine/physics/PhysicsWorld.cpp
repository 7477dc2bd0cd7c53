/*
 * Steps a Chipmunk space for one scene and keeps its bodies and the scene's nodes in agreement. An
 * update copies changed nodes into their bodies, steps the space, then writes the bodies in
 * _moving back to their nodes. Both directions share the readings cached on the body and the node
 * transform clock, so a written-back position is not taken for a move of the node. Begin and
 * pre-solve callbacks run inside the step, while the space is locked; changes asked for then wait
 * in _pending, which a post-step callback flushes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/internal/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

namespace {

// Marks, in the arbiter's user data, a pair whose begin reached the listeners.
void* const kBeginDelivered = reinterpret_cast<void*>(1);

// The casts rely on the user data of each cpBody in the space being its PhysicsBody.
void bodiesOf(cpArbiter* arbiter, PhysicsBody** a, PhysicsBody** b) {
    cpBody* bodyA = nullptr;
    cpBody* bodyB = nullptr;
    cpArbiterGetBodies(arbiter, &bodyA, &bodyB);
    *a = static_cast<PhysicsBody*>(cpBodyGetUserData(bodyA));
    *b = static_cast<PhysicsBody*>(cpBodyGetUserData(bodyB));
}

// Bit for bit: cheaper than comparing each float, and never equal where the floats differ.
template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Copies the bit pattern, so 0.0 and -0.0 count as different and a NaN equals itself.
uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What a body takes from its node, in scene space. The scales are lengths, so mirroring does not
// show in them.
struct NodeState {
    Vec2 position;
    float angle = 0;  // radians, counter-clockwise
    float scaleX = 1;
    float scaleY = 1;
};

// The position goes through the parents' transform alone, being in the parent's space already. The
// angle is the direction of the transformed x axis and the scales are the axes' lengths: a = 0, b
// = 2 gives a quarter turn and scaleX 2.
NodeState readNode(const Node* node, const AffineTransform& parentToScene) {
    const AffineTransform nodeToScene = parentToScene.concat(node->getNodeToParentTransform());
    NodeState state;
    state.position = parentToScene.apply(node->getPosition());
    state.angle = math::atan2(nodeToScene.b, nodeToScene.a);
    state.scaleX = math::hypot(nodeToScene.a, nodeToScene.b);
    state.scaleY = math::hypot(nodeToScene.c, nodeToScene.d);
    return state;
}

}  // namespace

struct PhysicsWorld::Callbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        // Cleared first, so that a pair refused below carries no mark for separate to find.
        cpArbiterSetUserData(arbiter, nullptr);
        PhysicsBody* bodyA = nullptr;
        PhysicsBody* bodyB = nullptr;
        bodiesOf(arbiter, &bodyA, &bodyB);
        if (!world->isLive(bodyA, bodyB))
            return cpFalse;
        // Both directions must agree. With A's category 1 and collision mask 2, and B's category 2
        // and mask 1, the tests give 1 and 2, so they collide; with B's mask 4 the first test
        // gives 0 and they do not.
        const bool collides = (bodyA->getCategoryBitmask() & bodyB->getCollisionBitmask()) != 0 &&
                              (bodyB->getCategoryBitmask() & bodyA->getCollisionBitmask()) != 0;
        // Marked before asking for listeners, so a pair that began unheard still reports its
        // separation to a listener registered meanwhile.
        cpArbiterSetUserData(arbiter, kBeginDelivered);
        if (!world->isHeard())
            return collides;
        PhysicsContact contact(PhysicsContact::EventCode::Begin, world, arbiter);
        const bool accepted = world->dispatch(contact);
        // A pair the masks keep from colliding is still dispatched above; its listeners' answers
        // cannot make it collide.
        return collides && accepted;
    }

    // Chipmunk calls this on each step in which an accepted pair touches; a false answer skips the
    // collision for that step only.
    static cpBool preSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        PhysicsBody* bodyA = nullptr;
        PhysicsBody* bodyB = nullptr;
        bodiesOf(arbiter, &bodyA, &bodyB);
        if (!world->isLive(bodyA, bodyB))
            return cpFalse;
        if (!world->isHeard())
            return cpTrue;
        PhysicsContact contact(PhysicsContact::EventCode::PreSolve, world, arbiter);
        PhysicsContactPreSolve solve(arbiter);
        // Points at a local, so the settings are valid only while this dispatch runs.
        contact._preSolve = &solve;
        return world->dispatch(contact);
    }

    // Does not ask isLive: removeBody has already cleared the body's _world when its shapes leave
    // the space, and the end of its contacts must still be reported.
    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        if (cpArbiterGetUserData(arbiter) != kBeginDelivered)
            return;
        cpArbiterSetUserData(arbiter, nullptr);
        if (!world->_dispatchEnabled || !world->isHeard())
            return;
        PhysicsContact contact(PhysicsContact::EventCode::Separate, world, arbiter);
        world->dispatch(contact);
    }

    static void postStep(cpSpace*, void*, void* data) { static_cast<PhysicsWorld*>(data)->flushPending(); }
};

// The default handler serves pairs of whatever collision type, and its user data brings the world
// back to the static callbacks.
PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(cpSpaceNew()) {
    cpSpaceSetGravity(_space, cpv(kDefaultGravity.x, kDefaultGravity.y));
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = &Callbacks::begin;
    handler->preSolveFunc = &Callbacks::preSolve;
    handler->separateFunc = &Callbacks::separate;
    handler->userData = this;
    // Room for what a step's listeners typically change (a blast's particles taken out), made with the
    // world rather than while it plays.
    _pending.reserve(kPendingReserve);
}

// The order matters: dispatch goes off first so that separations caused here reach no listener,
// the flush then drops the references held by queued work, and the space is freed last because
// detaching bodies still needs it.
PhysicsWorld::~PhysicsWorld() {
    _dispatchEnabled = false;
    flushPending();
    removeAllBodies();
    cpSpaceFree(_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::getGravity() const {
    const cpVect g = cpSpaceGetGravity(_space);
    return Vec2(static_cast<float>(g.x), static_cast<float>(g.y));
}

bool PhysicsWorld::isLocked() const {
    return cpSpaceIsLocked(_space);
}

bool PhysicsWorld::isLive(const PhysicsBody* a, const PhysicsBody* b) const {
    // A body taken out during this step meets nothing new; nothing is delivered during teardown.
    return a->_world == this && b->_world == this && _dispatchEnabled;
}

// --- bodies ---

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body || body->_world == this)
        return;
    // The old world drops its reference before this one takes its own, so the caller must hold one
    // across the call.
    if (body->_world)
        body->_world->removeBody(body);
    body->retain();
    _bodies.push_back(body);
    // Set at once even when the space is locked: flushPending compares it to decide whether a
    // queued attach still applies.
    body->_world = this;
    if (isLocked()) {
        queue(PendingKind::Attach, body, Vec2::ZERO);
    } else {
        attachToSpace(body);
    }
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->_world != this)
        return;
    // Cleared before anything else, so that isLive refuses new contacts and a queued detach sees
    // that the body has left.
    body->_world = nullptr;
    setMoving(body, false);
    _bodies.erase(std::find(_bodies.begin(), _bodies.end(), body));
    if (isLocked()) {
        queue(PendingKind::Detach, body, Vec2::ZERO);
    } else {
        detachFromSpace(body);
    }
    // Comes last because it may free the body; a queued detach holds a reference of its own.
    body->release();
}

void PhysicsWorld::removeAllBodies() {
    // Tests the list afresh each time, since a removal can run separate callbacks that change it.
    while (!_bodies.empty())
        removeBody(_bodies.back());
}

// Serves both first attachment and refresh: whatever the space already contains is left in place,
// so repeating the call is harmless.
void PhysicsWorld::attachToSpace(PhysicsBody* body) {
    // Forces the next update to look at the nodes again even if the transform clock has not
    // advanced.
    _clockAfterUpdate = kNeverUpdated;
    cpSpace* current = cpBodyGetSpace(body->_body);
    // A cpBody belongs to one space at a time, and a body taken out of a locked world stays in the
    // old space until that world's queue is flushed.
    if (current && current != _space) {
        ENGINE_ASSERT(current == _space,
                      "a body moved between worlds inside a contact callback; move it after the step");
        return;
    }
    body->applyType();
    // A body that is not in this world must not enter _moving, which holds only members of
    // _bodies.
    if (body->_world == this)
        setMoving(body, body->_dynamic);
    // Done before the body is added, so that it enters the space at its node's place.
    syncFromNode(body);
    if (!current)
        cpSpaceAddBody(_space, body->_body);
    for (PhysicsShape* shape : body->_shapes) {
        if (!cpSpaceContainsShape(_space, shape->_shape))
            cpSpaceAddShape(_space, shape->_shape);
    }
}

// The containment checks let this run for a body that never got in. Added and removed within one
// step, it has its attach skipped by the flush, and its detach finds nothing to remove.
void PhysicsWorld::detachFromSpace(PhysicsBody* body) {
    // Removing a touching shape calls separate, which may change the world again (never this body's shapes).
    for (PhysicsShape* shape : body->_shapes) {
        if (cpSpaceContainsShape(_space, shape->_shape))
            cpSpaceRemoveShape(_space, shape->_shape);
    }
    if (cpSpaceContainsBody(_space, body->_body))
        cpSpaceRemoveBody(_space, body->_body);
}

// Safe to repeat: a body is listed at most once, and erasing keeps the order of the others.
void PhysicsWorld::setMoving(PhysicsBody* body, bool moving) {
    const auto at = std::find(_moving.begin(), _moving.end(), body);
    if (moving && at == _moving.end())
        _moving.push_back(body);
    else if (!moving && at != _moving.end())
        _moving.erase(at);
}

void PhysicsWorld::refreshBody(PhysicsBody* body) {
    if (isLocked()) {
        queue(PendingKind::Refresh, body, Vec2::ZERO);
    } else {
        attachToSpace(body);
    }
}

// Has no immediate path, unlike refreshBody: it is meant for a locked space, whose post-step
// callback empties the queue.
void PhysicsWorld::queueImpulse(PhysicsBody* body, const Vec2& impulse) {
    queue(PendingKind::Impulse, body, impulse);
}

void PhysicsWorld::queue(PendingKind kind, PhysicsBody* body, const Vec2& impulse) {
    // Keeps the body alive until flushPending releases it, even if its world lets go of it
    // meanwhile.
    body->retain();
    _pending.push_back(Pending{kind, body, impulse});
    // One callback per world and step; Chipmunk runs it once the space unlocks.
    cpSpaceAddPostStepCallback(_space, &Callbacks::postStep, this, this);
}

// Each operation is checked against the body's present world, so the last request wins. A body
// removed and added again in one step queues a detach, skipped because _world is this world again,
// and an attach that finds its parts still in the space.
void PhysicsWorld::flushPending() {
    // Indices: undoing a body's contacts may queue more work, which is done in the same pass.
    for (size_t i = 0; i < _pending.size(); ++i) {
        // A copy, because the calls below may queue more work and reallocate the vector.
        const Pending op = _pending[i];
        switch (op.kind) {
            case PendingKind::Attach:
            case PendingKind::Refresh:
                if (op.body->_world == this)
                    attachToSpace(op.body);
                break;
            case PendingKind::Detach:
                if (op.body->_world != this)
                    detachFromSpace(op.body);
                break;
            case PendingKind::Impulse:
                op.body->applyImpulse(op.impulse);
                break;
        }
        op.body->release();
    }
    _pending.clear();
}

// --- stepping ---

bool PhysicsWorld::parentToScene(const Node* node, AffineTransform* transform) const {
    AffineTransform result;
    // Starts at the parent, so the node's own transform is not included and a direct child of the
    // scene gets the identity. For scene > P > Q > node, the result is first Q, then P.concat(Q).
    // On false, the output is left untouched.
    for (const Node* p = node->getParent(); p; p = p->getParent()) {
        if (p == _scene) {
            *transform = result;
            return true;
        }
        result = p->getNodeToParentTransform().concat(result);
    }
    return false;
}

// Inline: the write-back asks this of every moving body every step.
inline bool PhysicsWorld::isPathUnchangedSince(const Node* node, uint64_t clock) const {
    // The scene ends the walk before its own stamp is looked at, so moving the scene itself does
    // not count. A stamp equal to the clock is unchanged: at clock 10, stamp 10 passes and 11
    // fails.
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == _scene)
            return true;
        if (n->getTransformStamp() > clock)
            return false;
    }
    return false;
}

inline bool PhysicsWorld::isReadingCurrent(const PhysicsBody* body) const {
    return body->_synced && body->_node && isPathUnchangedSince(body->_node, body->_syncedAt);
}

// Compares values rather than stamps, which catches a node that was touched but ended up as it
// was.
bool PhysicsWorld::isSyncedWith(const PhysicsBody* body, const AffineTransform& toScene) {
    const Node* node = body->_node;
    return body->_synced && sameBits(toScene, body->_syncedParentToScene) &&
           sameBits(node->getNodeToParentTransform(), body->_syncedNodeToParent) &&
           sameBits(node->getPosition(), body->_syncedNodePosition);
}

// Callers must set _synced only afterwards: while it is false the inverse is computed regardless
// of what the cache holds. Later the inverse is redone only when the parents' transform differs.
void PhysicsWorld::rememberSyncSource(PhysicsBody* body, const AffineTransform& toScene) {
    if (!sameBits(toScene, body->_syncedParentToScene) || !body->_synced)
        body->_syncedSceneToParent = toScene.inverse();
    body->_syncedParentToScene = toScene;
    body->_syncedInScene = sameBits(toScene, AffineTransform::IDENTITY);
    body->_syncedNodeToParent = body->_node->getNodeToParentTransform();
    body->_syncedNodePosition = body->_node->getPosition();
}

void PhysicsWorld::syncFromNode(PhysicsBody* body) {
    // No stamp on the way to the scene is newer than the last reading: the node has not moved.
    if (isReadingCurrent(body))
        return;
    const Node* node = body->_node;
    AffineTransform toScene;
    if (!node || !parentToScene(node, &toScene))
        return;
    // The node may no longer show what was last written, so the write-back must not skip it as
    // unchanged.
    body->_writtenBack = false;
    // Reading the node again would give the state already copied: nothing to do.
    if (isSyncedWith(body, toScene)) {
        body->_syncedAt = Node::getTransformClock();
        return;
    }
    rememberSyncSource(body, toScene);
    const NodeState state = readNode(node, toScene);
    bool moved = false;
    // Compared with the last reading, not with Chipmunk's value: turning a node leaves the
    // simulated position alone, in its full double precision.
    if (!body->_synced || state.position != body->_syncedPosition) {
        cpBodySetPosition(body->_body, cpv(state.position.x, state.position.y));
        body->_syncedPosition = state.position;
        moved = true;
    }
    if (!body->_synced || state.angle != body->_syncedAngle) {
        cpBodySetAngle(body->_body, state.angle);
        body->_syncedAngle = state.angle;
        moved = true;
    }
    if (state.scaleX != body->_scaleX || state.scaleY != body->_scaleY) {
        body->_scaleX = state.scaleX;
        body->_scaleY = state.scaleY;
        for (PhysicsShape* shape : body->_shapes)
            shape->setScale(state.scaleX, state.scaleY);
        // Follows the rescaling of the shapes, so that the mass is updated from their new sizes.
        body->updateMass();
        moved = true;
    }
    body->_synced = true;
    body->_syncedAt = Node::getTransformClock();
    // Chipmunk re-indexes only moving bodies by itself.
    if (moved && cpBodyGetType(body->_body) == CP_BODY_TYPE_STATIC &&
        cpSpaceContainsBody(_space, body->_body)) {
        cpSpaceReindexShapesForBody(_space, body->_body);
    }
}

inline bool PhysicsWorld::writeBackPosition(PhysicsBody* body, double px, double py) {
    // Neither the node nor its parents changed since the last reading: the cached transforms hold,
    // and without a turn only the position can differ.
    if (body->_rotationEnabled || !isReadingCurrent(body))
        return false;
    const uint64_t x = bitsOf(px);
    const uint64_t y = bitsOf(py);
    // The body has not moved by a single bit since the last write, so the node is left alone and
    // its stamp does not advance.
    if (body->_writtenBack && x == body->_writtenX && y == body->_writtenY)
        return true;
    Node* node = body->_node;
    const Vec2 scenePoint(static_cast<float>(px), static_cast<float>(py));
    const bool plain = body->_syncedInScene;
    node->setPosition(plain ? scenePoint : body->_syncedSceneToParent.apply(scenePoint));
    // The node's own value is remembered, since going through the inverse and back in floats can
    // differ slightly from scenePoint.
    const Vec2 shown = node->getPosition();
    body->_syncedPosition = plain ? shown : body->_syncedParentToScene.apply(shown);
    body->_syncedNodePosition = shown;
    body->_writtenBack = true;
    body->_writtenX = x;
    body->_writtenY = y;
    // Read after setPosition, so that this write's own stamp is not newer than the reading.
    body->_syncedAt = Node::getTransformClock();
    return true;
}

void PhysicsWorld::writeBackToNode(PhysicsBody* body, double px, double py) {
    Node* node = body->_node;
    const Vec2 scenePoint(static_cast<float>(px), static_cast<float>(py));
    AffineTransform toScene;
    if (!node || !parentToScene(node, &toScene))
        return;
    node->setPosition(toScene.inverse().apply(scenePoint));
    if (body->_rotationEnabled) {
        // Node rotation is relative to the parent, so the parents' turn is taken off first. A body
        // at a quarter turn under an unturned parent gives the node -90 degrees.
        const float parentAngle = math::atan2(toScene.b, toScene.a);
        const auto radians = static_cast<float>(cpBodyGetAngle(body->_body)) - parentAngle;
        // Node rotation is clockwise in degrees.
        node->setRotation(-radians * 180.0f / static_cast<float>(M_PI));
    }
    // Remember what the next sync will read, so that only a real move of the node moves the body.
    // Without a turn (the node's linear part and its parents as when last read) only the position
    // can have changed.
    const AffineTransform& nodeToParent = node->getNodeToParentTransform();
    const AffineTransform& last = body->_syncedNodeToParent;
    const bool turned = !(toScene == body->_syncedParentToScene) || nodeToParent.a != last.a ||
                        nodeToParent.b != last.b || nodeToParent.c != last.c || nodeToParent.d != last.d;
    if (turned) {
        // Reads the angle back from the node, because the trip through float degrees may not
        // return the body's exact angle.
        const NodeState state = readNode(node, toScene);
        body->_syncedPosition = state.position;
        body->_syncedAngle = state.angle;
    } else {
        body->_syncedPosition = toScene.apply(node->getPosition());
    }
    rememberSyncSource(body, toScene);
    body->_synced = true;
    body->_writtenBack = true;
    body->_writtenX = bitsOf(px);
    body->_writtenY = bitsOf(py);
    body->_syncedAt = Node::getTransformClock();
}

namespace {

// FNV-1a over the 64-bit words' bytes in a fixed order, whatever the CPU's byte order.
uint64_t mixWord(uint64_t hash, uint64_t word) {
    for (int i = 0; i < 8; ++i) {
        // Takes the lowest byte first: the word 0x0102 feeds in 0x02, then 0x01, then six zero
        // bytes.
        hash ^= (word >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t mixDouble(uint64_t hash, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return mixWord(hash, bits);
}

}  // namespace

// Chains the bodies in list order, so the same bodies added in another order generally hash
// differently. An empty world gives the starting value.
uint64_t PhysicsWorld::stateHash() const {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const PhysicsBody* body : _bodies) {
        cpBody* b = body->_body;
        const cpVect p = cpBodyGetPosition(b);
        const cpVect v = cpBodyGetVelocity(b);
        hash = mixWord(hash, static_cast<uint64_t>(cpBodyGetType(b)));
        for (double value : {p.x, p.y, v.x, v.y, cpBodyGetAngle(b), cpBodyGetAngularVelocity(b)})
            hash = mixDouble(hash, value);
    }
    return hash;
}

void PhysicsWorld::update(float dt) {
    // No node anywhere changed since the last write-back: every reading still holds.
    if (Node::getTransformClock() != _clockAfterUpdate) {
        // Indices: a node's setPosition or a listener may add or remove bodies.
        for (size_t i = 0; i < _bodies.size(); ++i)
            syncFromNode(_bodies[i]);
    }
    // With dt 0.02 and speed 0.5 the space advances 0.01. At zero or below it does not step, but
    // nodes are still read and written back.
    const float step = dt * _speed;
    if (step > 0)
        cpSpaceStep(_space, step);
    // After the step every pending kind change is applied. Indices: a node's setPosition may add or
    // remove bodies.
    for (size_t i = 0; i < _moving.size(); ++i) {
        PhysicsBody* body = _moving[i];
        // The coordinates go on as two scalars: packed through memory, they stall on being read back.
        const cpVect p = cpBodyGetPosition(body->_body);
        if (!writeBackPosition(body, p.x, p.y))
            writeBackToNode(body, p.x, p.y);
    }
    _clockAfterUpdate = Node::getTransformClock();
}

bool PhysicsWorld::isHeard() {
    const EventDispatcher* dispatcher = SceneContext::get().getEventDispatcher();
    if (!dispatcher)
        return false;
    // Both are compared because a different dispatcher could stand at the same revision number.
    if (dispatcher != _heardBy || dispatcher->getListenersRevision() != _heardAtRevision) {
        _heardBy = dispatcher;
        _heardAtRevision = dispatcher->getListenersRevision();
        _heard = dispatcher->hasListeners(EventListenerPhysicsContact::LISTENER_ID);
    }
    return _heard;
}

// Without a dispatcher the contact's initial result is returned unchanged.
bool PhysicsWorld::dispatch(PhysicsContact& contact) {
    EventDispatcher* dispatcher = SceneContext::get().getEventDispatcher();
    if (dispatcher)
        dispatcher->dispatchEvent(&contact, EventListenerPhysicsContact::LISTENER_ID);
    return contact._result;
}

}  // namespace engine
