/*
 * Implements the scene tree: transforms, child order, inherited colour and opacity, lifecycle and
 * scheduling. Geometry setters only mark the local matrix dirty for computeNodeToParentTransform()
 * to rebuild, and additions and reorders likewise leave sorting until the children are next needed
 * in order. Adding a child to a running parent enters it, which resumes its timers, actions and
 * listeners; exiting pauses them and cleanup() drops them. Those live in services taken from
 * SceneContext and are keyed by the node, so a node must be withdrawn from them before it dies.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/core/internal/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/scene/Action.h"
#include "engine/scene/internal/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/internal/NodePhysicsHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/internal/SceneContext.h"

namespace engine {

namespace {
// Shared by every parent, so that a reordered child goes after every sibling that kept its z.
uint32_t gNextOrderOfArrival = 0;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// The services are fetched at each use, so a node stores no pointer to them.
Scheduler* scheduler() {
    return SceneContext::get().getScheduler();
}
ActionManager* actionManager() {
    return SceneContext::get().getActionManager();
}
EventDispatcher* eventDispatcher() {
    return SceneContext::get().getEventDispatcher();
}
}  // namespace

Node::Node() = default;

// Creates the block on the first write that needs it. The setters below skip an empty name or a
// null pointer while there is no block, since the getters already report those values without one.
Node::Rare& Node::rare() {
    if (!_rare)
        _rare = std::make_unique<Rare>();
    return *_rare;
}

void Node::setName(const std::string& name) {
    if (_rare || !name.empty())
        rare().name = name;
}

const std::string& Node::getName() const {
    // The method returns a reference, so a node without a block needs an empty string that
    // outlives the call.
    static const std::string kNone;
    return _rare ? _rare->name : kNone;
}

void Node::setUserData(void* data) {
    if (_rare || data)
        rare().userData = data;
}

Node* Node::create() {
    auto* node = new Node();
    return autoreleaseOrDestroy(node, node->init());
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A node dropped without cleanup must not leave callbacks or listeners pointing at it.
    scheduler()->unscheduleAllForTarget(this);
    eventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : _children) {
        // Someone else may still hold the child, so its pointer to this dying parent is cleared
        // before the list's reference is given up.
        child->_parent = nullptr;
        child->stampTransform();
        child->release();
    }
    _children.clear();
    if (_physicsBody && nodePhysicsHooks().onDestroy)
        nodePhysicsHooks().onDestroy(this);
}

// --- transform ---

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 200 by 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

float Node::getScale() const {
    ENGINE_ASSERT(_scaleX == _scaleY, "getScale with different x and y scales");
    return _scaleX;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

// Changes of position, anchor, size, scale and rotation end here. Attaching or detaching a node
// calls stampTransform() alone, as that changes where the node stands in the world but not its
// local matrix.
void Node::markTransformDirty() {
    _transformDirty = true;
    stampTransform();
}

void Node::computeNodeToParentTransform() const {
    // translate(position [+ anchor]) * rotate(clockwise) * scale * translate(-anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    // When the anchor is ignored, the position names the unrotated lower-left corner. Adding the
    // anchor here cancels its subtraction below, yet rotation and scale still work about it.
    const Vec2 origin = _ignoreAnchorPointForPosition ? _position + anchor : _position;
    // Bit for bit, so that -0 and 0 keep their own sines.
    if (std::memcmp(&_rotation, &_trigRotation, sizeof _rotation) != 0) {
        // Degrees run clockwise but the matrix turns counter-clockwise for a positive angle, hence
        // the minus. At 90 degrees the sine is -1 and the node's x axis points down.
        const double radians = -_rotation * kRadiansPerDegree;
        _cosine = static_cast<float>(math::cos(radians));
        _sine = static_cast<float>(math::sin(radians));
        // Records which angle the stored pair belongs to, so that moving or scaling a node does
        // not compute its sine and cosine again.
        _trigRotation = _rotation;
    }
    const float cosine = _cosine;
    const float sine = _sine;
    _transform.a = cosine * _scaleX;
    _transform.b = sine * _scaleX;
    _transform.c = -sine * _scaleY;
    _transform.d = cosine * _scaleY;
    // Shifts the node so that its anchor lands on `origin`. For size 100 by 50, anchor (0.5, 0.5),
    // scale 2, no rotation and position (300, 200), tx = 300 - 2 * 50 = 200 and ty = 200 - 2 * 25
    // = 150.
    _transform.tx = origin.x - (_transform.a * anchor.x + _transform.c * anchor.y);
    _transform.ty = origin.y - (_transform.b * anchor.x + _transform.d * anchor.y);
    _transformDirty = false;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        // Each ancestor goes on the left, so a point passes through the nearest parent first. With
        // zero anchors, a node at x 10 under a parent at x 100 with scale 2 stands at 100 + 2 * 10
        // = 120.
        transform = ancestor->getNodeToParentTransform().concat(transform);
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Measures the result from the anchor instead of the lower-left corner. convertToWorldSpaceAR() is
// its inverse and adds the anchor before transforming.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, _contentSize));
}

// --- tree ---

void Node::addChild(Node* child) {
    if (!ENGINE_VERIFY(child != nullptr, "addChild of null"))
        return;
    addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!ENGINE_VERIFY(child != nullptr, "addChild of null"))
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!ENGINE_VERIFY(child != nullptr, "addChild of null"))
        return;
    // Set before the insertion, which may run onEnter(), so that the hook already sees the tag.
    // The overload with a name follows the same order.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!ENGINE_VERIFY(child != nullptr, "addChild of null"))
        return;
    child->setName(name);
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!ENGINE_VERIFY(child->_parent == nullptr, "the child already has a parent") ||
        !ENGINE_VERIFY(child != this, "a node cannot be its own child"))
        return;
    // The list owns this reference. detachChild(), removeAllChildrenWithCleanup() or the
    // destructor gives it back.
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->stampTransform();
    child->_localZOrder = z;
    child->_orderOfArrival = ++gNextOrderOfArrival;
    // _sortedChildren stays as it is: the new child stands after the sorted part and does not
    // disturb it.
    _reorderChildDirty = true;
    // The inherited values are applied before the child enters, so its hooks see them.
    if (_cascadeOpacityEnabled)
        child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled)
        child->updateDisplayedColor(_displayedColor);
    // Entering comes last, when the child is fully linked, because a hook may look at its parent
    // and siblings or even remove the child. If this node has not finished its own transition, the
    // child hears of the finish later, from this node's onEnterTransitionDidFinish().
    if (_running) {
        child->onEnter();
        if (_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

// Null and nodes with another parent are ignored, so removing a child twice does no harm.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this)
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Held for the whole removal: an exit hook may remove the child itself, dropping the list's reference.
    child->retain();
    // The child stays in the list while it exits, so its hooks still see its siblings.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    // Searched only after the hooks, which may have changed the list. If one of them already
    // removed the child, it is not found and just the temporary reference is left to drop.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        // Erasing inside the sorted part shortens it by one. With five sorted children, removing
        // index 2 leaves four, while removing index 6 leaves five.
        if (static_cast<size_t>(it - _children.begin()) < _sortedChildren)
            --_sortedChildren;
        _children.erase(it);
        child->_parent = nullptr;
        child->stampTransform();
        // 255 here and white below are neutral factors, so the child goes back to showing its own
        // opacity and colour.
        if (_cascadeOpacityEnabled)
            child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled)
            child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taken out first: hooks of the leaving children may add or remove children of this node.
    std::vector<Node*> leaving;
    leaving.swap(_children);
    _sortedChildren = 0;
    // `leaving` now owns the list's references. If a hook removes one of these children,
    // detachChild() does not find it in _children and gives back only its own temporary reference,
    // so the release below stays the single one.
    for (Node* child : leaving) {
        if (child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->_parent = nullptr;
        child->stampTransform();
        if (_cascadeOpacityEnabled)
            child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled)
            child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // Goes through the parent's virtual removeChild(), so overrides such as the one in Menu take
    // part. The call may free this node, so nothing may touch it afterwards.
    if (_parent)
        _parent->removeChild(this, cleanup);
}

// When several children share the tag, the one with the lowest z-order is found, and among equals
// the earliest arrival. getChildByName() picks in the same way.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->getName() == name)
            return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // Settles pending additions and reorders first. The reference is to the live list, so a caller
    // that adds or removes children while iterating invalidates its iterators.
    sortAllChildren();
    return _children;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!ENGINE_VERIFY(child && child->_parent == this, "reorderChild of a node that is not a child"))
        return;
    child->_localZOrder = localZOrder;
    // A fresh number moves the child behind siblings of equal z, even when its own z has not
    // changed.
    child->_orderOfArrival = ++gNextOrderOfArrival;
    _reorderChildDirty = true;
    // The child may stand anywhere in the sorted part, so none of that part can be relied on until
    // the next sort.
    _sortedChildren = 0;
}

void Node::sortChildren() const {
    // Arrival numbers are unique, so an unstable sort on (z, arrival) is deterministic.
    const auto before = [](const Node* l, const Node* r) {
        return l->_localZOrder != r->_localZOrder ? l->_localZOrder < r->_localZOrder
                                                  : l->_orderOfArrival < r->_orderOfArrival;
    };
    // A few children added to many in order are each moved to their place, which spares a parent of
    // thousands (a trail of marks) a full sort for every one.
    constexpr size_t kFewAdded = 8;
    const auto sorted = static_cast<std::ptrdiff_t>(std::min(_sortedChildren, _children.size()));
    // Each added child is placed by binary search among those before it and rotated in: with
    // z-orders 0, 2, 5 in order and 1 added, upper_bound() stops at 2 and the rotation gives 0, 1,
    // 2, 5. A list of at most eight children takes this path even when nothing in it is sorted.
    if (_children.size() - static_cast<size_t>(sorted) <= kFewAdded) {
        for (auto added = _children.begin() + sorted; added != _children.end(); ++added)
            std::rotate(std::upper_bound(_children.begin(), added, *added, before), added, added + 1);
    } else {
        std::sort(_children.begin(), _children.end(), before);
    }
    _sortedChildren = _children.size();
    _reorderChildDirty = false;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent)
        root = root->_parent;
    // The static cast rests entirely on the flag, so _isScene must be set on Scene objects alone.
    // A node whose topmost ancestor is not a scene gets null.
    return root->_isScene ? static_cast<Scene*>(const_cast<Node*>(root)) : nullptr;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z keeps the child's place among its equals, whereas calling reorderChild()
    // directly would move it behind them.
    if (z == _localZOrder)
        return;
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

// --- opacity and colour ---

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // A missing parent, or one that does not cascade, counts as fully opaque.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int and the division truncates: 128 under a parent at 128 gives
    // 16384 / 255 = 64. The real opacity is kept apart, so repeated updates do not add up their
    // losses.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children)
            child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled)
        return;
    _cascadeOpacityEnabled = enabled;
    // The node's own displayed opacity does not depend on this flag, so just the children are
    // updated; switching the cascade off gives them back their own opacity.
    for (Node* child : _children)
        child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor
                                                                  : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // The parent's colour tints each channel separately: 200 under 100 gives 20000 / 255 = 78, and
    // white changes nothing.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    if (_cascadeColorEnabled) {
        for (Node* child : _children)
            child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled)
        return;
    _cascadeColorEnabled = enabled;
    for (Node* child : _children)
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

// --- lifecycle ---
// Indices instead of iterators: a hook may add or remove siblings. A child added during the walk has
// already been entered by addChild, hence the running checks.

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the walk because insertChild() enters a new child only under a running parent; a
    // child added by a hook would otherwise depend on the loop reaching it.
    _running = true;
    resume();
    if (_physicsBody && nodePhysicsHooks().onEnter)
        nodePhysicsHooks().onEnter(this);
    sortAllChildren();
    for (size_t i = 0; i < _children.size(); ++i) {
        if (!_children[i]->_running)
            _children[i]->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child that a hook adds gets its finish from insertChild() and is
    // then skipped by the check below.
    _transitionFinished = true;
    sortAllChildren();
    for (size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children[i];
        if (child->_running && !child->_transitionFinished)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    sortAllChildren();
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i]->_running)
            _children[i]->onExitTransitionDidStart();
    }
    _transitionFinished = false;
}

void Node::onExit() {
    sortAllChildren();
    // Children exit first, while their parent still counts as running; onEnter() goes the other
    // way, from parent to children.
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i]->_running)
            _children[i]->onExit();
    }
    // Pausing keeps timers, actions and listeners registered. A node removed without cleanup and
    // added again picks them up through resume() in onEnter().
    pause();
    _running = false;
    if (_physicsBody && nodePhysicsHooks().onExit)
        nodePhysicsHooks().onExit(this);
}

// Unregisters the whole subtree from the services, whether or not it is running. The children stay
// attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher()->removeEventListenersForTarget(this);
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->cleanup();
}

// --- drawing ---

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Children are visited only from here, so hiding a node hides its whole subtree.
    if (!_visible)
        return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    // One index serves both loops, since sorting puts negative z-orders first. Children at -1, 0
    // and 3 give the order -1, this node, 0, 3, so negative ones lie behind what the node itself
    // draws.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, transform, parentFlags);
    }
    draw(renderer, transform, parentFlags);
    for (; i < _children.size(); ++i)
        _children[i]->visit(renderer, transform, parentFlags);
}

void Node::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

// --- scheduling ---

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // Registered as paused while the node is not running, and resumed by onEnter(). The lambda
    // holds a bare `this`, which is one reason the destructor must unschedule the node.
    scheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float dt) {
    (void)dt;
}

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    // Zero repeats leave a single call once `delay` has passed.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

// Timers, actions and listeners stop together; resume() must cover the same three services, or
// part of the node would stay frozen after it enters again.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!ENGINE_VERIFY(action != nullptr, "runAction of null"))
        return nullptr;
    // An action given to a node that is not running waits, paused, until onEnter() resumes the
    // node.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}

// The node is passed along with the tag, so actions with the same tag on other nodes are left
// alone.
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

}  // namespace engine
