#pragma once
// A rigid body attached to one node; it lives in the physics world of the node's scene while the node runs.

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsShape;
class PhysicsWorld;

class PhysicsBody : public Ref {
public:
    static constexpr float kDefaultMass = 1.0f;  // a dynamic body whose shapes have no area or density

    // An empty dynamic body; add shapes with addShape.
    static PhysicsBody* create();
    // A dynamic body with one circle or box; sizes and offset in node units. Null on a bad size.
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                  const Vec2& offset = Vec2::ZERO);
    ~PhysicsBody() override;

    // --- shapes ---
    // Retains the shape; a shape belongs to one body for good.
    void addShape(PhysicsShape* shape);
    const std::vector<PhysicsShape*>& getShapes() const { return _shapes; }

    // --- kind and mass ---
    // Dynamic bodies move under impulses and contacts (default); static ones stay where their node puts them.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    // Mass in mass units; until set, the sum of density × area of the shapes. Infinite for static bodies.
    void setMass(float mass);
    float getMass() const;
    // Moment of inertia; until set, computed from the shapes. Infinite while rotation is disabled.
    void setMoment(float moment);
    float getMoment() const;
    // false locks the rotation (infinite moment); default true.
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }

    // --- filtering (see PhysicsWorld for the rules) ---
    void setCategoryBitmask(uint32_t bitmask);  // default 0xFFFFFFFF
    uint32_t getCategoryBitmask() const { return _categoryBitmask; }
    void setContactTestBitmask(uint32_t bitmask);  // default 0: reports nothing, so collides with nothing
    uint32_t getContactTestBitmask() const { return _contactTestBitmask; }
    void setCollisionBitmask(uint32_t bitmask);  // default 0xFFFFFFFF
    uint32_t getCollisionBitmask() const { return _collisionBitmask; }

    // --- motion (scene space) ---
    // Scene units per second; static bodies stay at zero.
    Vec2 getVelocity() const;
    void setVelocity(const Vec2& velocity);
    // Changes the velocity by impulse / mass at once, at the centre of gravity (dynamic bodies only).
    // Given inside a contact callback, it is applied when the step ends.
    void applyImpulse(const Vec2& impulse);
    // The node's position in the scene, as of the last synchronisation or step.
    Vec2 getPosition() const;

    // --- membership ---
    Node* getNode() const { return _node; }
    // The world the body is in; null when its node is not in a running physics scene.
    PhysicsWorld* getWorld() const { return _world; }
    // Inside a contact callback the body stays valid and is taken out when the step ends.
    void removeFromWorld();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

private:
    friend class Node;
    friend class PhysicsShape;
    friend class PhysicsWorld;

    PhysicsBody();
    bool init();
    // Chipmunk body type and mass from the current settings and shapes (only outside a step).
    void applyType();
    void updateMass();
    void updateFilters();

    cpBody* _body = nullptr;             // owned
    std::vector<PhysicsShape*> _shapes;  // retained
    Node* _node = nullptr;               // not retained: the node retains its body
    PhysicsWorld* _world = nullptr;      // not retained: the world retains the bodies it holds
    bool _dynamic = true;
    bool _rotationEnabled = true;
    bool _massSet = false;
    float _mass = kDefaultMass;
    bool _momentSet = false;
    float _moment = 0;
    uint32_t _categoryBitmask = 0xFFFFFFFF;
    uint32_t _contactTestBitmask = 0;
    uint32_t _collisionBitmask = 0xFFFFFFFF;
    int _tag = 0;

    // Node state last copied into (or written back from) the Chipmunk body, in scene space.
    bool _synced = false;
    Vec2 _syncedPosition;
    float _syncedAngle = 0;  // radians, counter-clockwise
    // What that state was read from; while they are unchanged, the node has not moved in the scene.
    AffineTransform _syncedParentToScene;
    bool _syncedInScene = false;  // that transform is the identity: node and scene positions are one
    AffineTransform _syncedNodeToParent;
    Vec2 _syncedNodePosition;
    // The node clock when the state was last read or written back; while nothing on the node's path
    // to the scene has a later stamp, the cached transforms above still hold.
    uint64_t _syncedAt = 0;
    AffineTransform _syncedSceneToParent;
    // The bits of the body's position at the last write-back, while the node still shows it.
    bool _writtenBack = false;
    uint64_t _writtenX = 0;
    uint64_t _writtenY = 0;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

}  // namespace engine
