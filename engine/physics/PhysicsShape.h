#pragma once
// A collision shape of a body; its geometry is given in node units and scaled with the node.

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

class PhysicsShape : public Ref {
public:
    enum class Type { Circle, Box };

    ~PhysicsShape() override;

    Type getType() const { return _type; }
    // The body this shape was added to; null before.
    PhysicsBody* getBody() const { return _body; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    // A new density changes the body's mass unless the mass was set explicitly.
    void setMaterial(const PhysicsMaterial& material);

    // Centre of the shape relative to the node's position, in the node's own (unscaled) units.
    const Vec2& getOffset() const { return _offset; }
    // Area in scene units², at the node's current accumulated scale.
    virtual float getArea() const = 0;

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    PhysicsShape(Type type, const PhysicsMaterial& material, const Vec2& offset);
    // Takes ownership of the Chipmunk shape made by the subclass.
    void adoptShape(cpShape* shape);
    cpShape* getCpShape() const { return _shape; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Rebuilds the geometry for the node's accumulated scale (only outside a step).
    virtual void applyScale() = 0;
    // Moment of inertia about the body's position for this shape carrying `mass`.
    virtual float momentForMass(float mass) const = 0;

private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    void setScale(float scaleX, float scaleY);

    Type _type;
    PhysicsMaterial _material;
    Vec2 _offset;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    int _tag = 0;
    cpShape* _shape = nullptr;     // owned
    PhysicsBody* _body = nullptr;  // not retained: the body retains its shapes
};

}  // namespace engine
