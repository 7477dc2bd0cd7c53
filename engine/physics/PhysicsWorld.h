#pragma once
// The physics world of one scene, over a Chipmunk space: bodies live in the scene's coordinate space,
// follow their nodes, are stepped once per update and written back to their nodes.
//
// Filtering of a pair of bodies A and B:
// - reported (contact events) only when A.category & B.contactTest and A.contactTest & B.category;
// - collides (pushed apart) only when reported, A.category & B.collision and B.category & A.collision,
//   every begin listener answered true (else ignored until the pair separates), and every pre-solve
//   listener answered true for that step.
// A separate event comes only after a delivered begin, also when a body leaves the world while touching.
// The space is never changed inside a step: bodies added or removed, shapes added, kinds changed and
// impulses given from contact listeners take effect when the step ends.

#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Vec2.h"

struct cpSpace;

namespace engine {

class EventDispatcher;
class Node;
class PhysicsBody;
class PhysicsContact;
class Scene;

class PhysicsWorld {
public:
    static constexpr Vec2 kDefaultGravity{0, -98.0f};  // scene units/s²

    // Made and deleted by a physics scene.
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* getScene() const { return _scene; }

    // Scene units per second squared; default kDefaultGravity.
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Simulated seconds per second of update time; default 1, 0 freezes the world.
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }

    // --- bodies (normally managed through Node::setPhysicsBody and the node's enter/exit) ---
    // Retains the body; takes it out of any other world first.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    void removeAllBodies();
    const std::vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    // A hash of every body's kind, position, velocity, angle and spin as the physics library holds
    // them (every bit of its doubles), in the world's order: two machines that compute the same world
    // give the same value, and any difference in one bit of one body changes it.
    uint64_t stateHash() const;

    // Syncs bodies from their nodes, steps the space once by dt * speed, writes dynamic bodies back.
    void update(float dt);
    // True inside a step and inside contact callbacks, when the space must not change.
    bool isLocked() const;

private:
    friend class PhysicsBody;
    struct Callbacks;  // Chipmunk's collision and post-step callbacks

    enum class PendingKind { Attach, Detach, Refresh, Impulse };
    struct Pending {
        PendingKind kind;
        PhysicsBody* body;  // retained while queued
        Vec2 impulse;
    };

    // Puts the body and all its shapes into the space with its current kind (only when unlocked).
    void attachToSpace(PhysicsBody* body);
    void detachFromSpace(PhysicsBody* body);
    // After a body's kind or shapes changed: applied now, or when the step ends.
    void refreshBody(PhysicsBody* body);
    void queueImpulse(PhysicsBody* body, const Vec2& impulse);
    void queue(PendingKind kind, PhysicsBody* body, const Vec2& impulse);
    void flushPending();

    // The node's parent-to-scene transform; false when the node is not under this world's scene.
    bool parentToScene(const Node* node, AffineTransform* transform) const;
    // Whether the node is under this world's scene and nothing on its path there changed after `clock`.
    bool isPathUnchangedSince(const Node* node, uint64_t clock) const;
    // Whether the body's last reading of its node still holds.
    bool isReadingCurrent(const PhysicsBody* body) const;
    // Whether the node and its parents are as when the body's state was last read from them.
    static bool isSyncedWith(const PhysicsBody* body, const AffineTransform& toScene);
    static void rememberSyncSource(PhysicsBody* body, const AffineTransform& toScene);
    void syncFromNode(PhysicsBody* body);
    void setMoving(PhysicsBody* body, bool moving);
    // The body's scene position (x, y) put on its node. The common case, a body without a turn whose
    // node's path is unchanged since the last reading, inline; false when the whole write-back is needed.
    bool writeBackPosition(PhysicsBody* body, double x, double y);
    void writeBackToNode(PhysicsBody* body, double x, double y);

    // Whether a pair of these bodies may still report and collide.
    bool isLive(const PhysicsBody* a, const PhysicsBody* b) const;
    // Whether a contact listener is registered anywhere; a world nobody listens to skips the events.
    bool isHeard();
    // Delivers the contact to the listeners; the AND of the answers to begin and pre-solve.
    bool dispatch(PhysicsContact& contact);

    Scene* _scene = nullptr;    // not retained: the scene owns the world
    cpSpace* _space = nullptr;  // owned
    float _speed = 1.0f;
    std::vector<PhysicsBody*> _bodies;  // retained
    // The bodies dynamic as last put into the space (not retained; each is in _bodies), kept by
    // attachToSpace and removeBody: the write-back walks these alone and touches no static body.
    std::vector<PhysicsBody*> _moving;
    static constexpr size_t kPendingReserve = 64;
    std::vector<Pending> _pending;
    bool _dispatchEnabled = true;  // off while the world is torn down
    // The node clock when the last update ended; no node anywhere changed while it still reads so.
    static constexpr uint64_t kNeverUpdated = UINT64_MAX;
    uint64_t _clockAfterUpdate = kNeverUpdated;
    // isHeard's last answer, and the dispatcher and listener revision it holds for.
    const EventDispatcher* _heardBy = nullptr;
    uint64_t _heardAtRevision = 0;
    bool _heard = false;
};

}  // namespace engine
