#pragma once
// The scene-graph node: transform, children, visibility, colour, lifecycle, schedules and actions.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class PhysicsBody;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- transform (window units; rotation in degrees, clockwise) ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Fraction of the content size that sits at the position; (0, 0) default, (0.5, 0.5) for sprites.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the node is placed as if its anchor were (0, 0) (scenes and layers); rotation and scale
    // still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // Assumes equal x and y scales; asserts otherwise and returns x.
    float getScale() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // Local space to the parent's space. Asked of every node every frame: only a change computes it.
    const AffineTransform& getNodeToParentTransform() const {
        if (_transformDirty)
            computeNodeToParentTransform();
        return _transform;
    }
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The touch's location in this node's space (relative to its lower-left corner).
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // The first child with the tag or name, in child order; null when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by local z-order, equal z in order of arrival (the order they were added).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    // Room for this many children, so that adding up to that many costs no allocation.
    void reserveChildren(size_t count) { _children.reserve(count); }
    Node* getParent() const { return _parent; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Asked of every node every frame: only an added or reordered child sorts.
    void sortAllChildren() const {
        if (_reorderChildDirty)
            sortChildren();
    }
    // The scene this node is in, or null when it is not under a scene.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Draw order across the whole scene; nodes with equal global z draw in tree order.
    void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name);
    // Empty until a name is given.
    const std::string& getName() const;
    void setUserData(void* data);
    void* getUserData() const { return _rare ? _rare->userData : nullptr; }

    // --- visibility, opacity, colour ---
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    // Own opacity times the cascaded opacity of the ancestors that cascade.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // --- lifecycle: called by the tree, children after their parent on enter, before it on exit ---
    // onEnter marks the node running and resumes it, then enters the children; onExit exits the
    // children, then pauses the node and clears its running flag. Adding a child to a running node
    // enters it at once (and finishes its transition when the parent's has finished).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and scheduled calls of this node and its children, and removes its listeners.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- drawing: visit sorts children and queues draw commands; draw queues this node's own ---
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);

    // --- scheduling (through the director's scheduler) ---
    // Calls update(dt) every frame; lower priority values run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    using ScheduleCallback = std::function<void(float)>;
    // Every `interval` seconds (0 = every frame), `repeat` extra times (REPEAT_FOREVER), after `delay`.
    void schedule(const ScheduleCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's scheduled calls, actions and event listeners.
    virtual void pause();
    virtual void resume();

    // --- actions (through the director's action manager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- physics: a node owns at most one body; setPhysicsBody is defined on the physics layer, in
    // engine/physics/NodePhysics.cpp, beside the scene made with a world ---
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }

    // Position in the order of arrival among siblings of equal z; set by addChild.
    uint32_t getOrderOfArrival() const { return _orderOfArrival; }

    // A reading of one clock, taken whenever the node's own transform changes or it gains or loses
    // its parent: nothing on the path from a node up to an ancestor changed after the clock read T
    // when every node on that path has a stamp of at most T. The scene graph is one thread's.
    uint64_t getTransformStamp() const { return _transformStamp; }
    static uint64_t getTransformClock() { return sTransformClock; }

protected:
    Node();

    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty();
    void stampTransform() { _transformStamp = ++sTransformClock; }
    // The slow halves of getNodeToParentTransform and sortAllChildren.
    void computeNodeToParentTransform() const;
    void sortChildren() const;

    // What few nodes are given, held apart so that every other node (a sprite among thousands) is
    // smaller: made by the first name or user data set.
    struct Rare {
        std::string name;
        void* userData = nullptr;
    };
    Rare& rare();

    // Members ordered by size, so that no padding lies between them.
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    // The rotation the sine and cosine below are of: most changes of a transform are moves.
    mutable float _trigRotation = 0.0f;
    mutable float _cosine = 1.0f;
    mutable float _sine = -0.0f;  // the sine of -0 radians, as the transform takes it
    mutable AffineTransform _transform;
    uint64_t _transformStamp = ++sTransformClock;
    static inline uint64_t sTransformClock = 0;

    Node* _parent = nullptr;               // not retained: the parent retains its children
    mutable std::vector<Node*> _children;  // sorted lazily, also from const accessors
    // How many children, from the front, are in order; those after them were added since.
    mutable size_t _sortedChildren = 0;
    std::unique_ptr<Rare> _rare;
    PhysicsBody* _physicsBody = nullptr;  // retained
    int _localZOrder = 0;
    float _globalZOrder = 0;
    uint32_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;

    Color3B _realColor;
    Color3B _displayedColor;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _ignoreAnchorPointForPosition = false;
    mutable bool _transformDirty = true;
    mutable bool _reorderChildDirty = false;
    bool _visible = true;
    // Set by the scene itself, so that finding a node's scene needs no cast that can fail.
    bool _isScene = false;
    bool _running = false;
    bool _transitionFinished = false;  // between onEnterTransitionDidFinish and onExitTransitionDidStart
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

}  // namespace engine
