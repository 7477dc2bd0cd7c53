/*
 * Builds a box as a Chipmunk polygon around the node's position. The node-unit size and offset
 * stay untouched, and each rescale derives the corners from them again, so rounding does not build
 * up over repeated scaling.
 */
#include "engine/physics/PhysicsShapeBox.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Offset and size scale together: size 4x2 at offset (1, 0) with scale (2, 1) has centre (2, 0)
// and half sides 4 and 1, so it spans x -2 to 6 and y -1 to 1.
cpBB scaledBox(const Size& size, const Vec2& offset, float scaleX, float scaleY) {
    const cpFloat cx = offset.x * scaleX;
    const cpFloat cy = offset.y * scaleY;
    const cpFloat hw = size.width * scaleX * 0.5;
    const cpFloat hh = size.height * scaleY * 0.5;
    return cpBBNew(cx - hw, cy - hh, cx + hw, cy + hh);
}

}  // namespace

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material,
                                         const Vec2& offset) {
    // The negated test also turns away NaN, which a plain <= 0 would let through.
    if (!(size.width > 0) || !(size.height > 0)) {
        ENGINE_LOG_ERROR("physics: box size %gx%g is not positive", static_cast<double>(size.width),
                         static_cast<double>(size.height));
        return nullptr;
    }
    auto* shape = new PhysicsShapeBox(size, material, offset);
    return autoreleaseOrDestroy(shape);
}

PhysicsShapeBox::PhysicsShapeBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset)
    : PhysicsShape(Type::Box, material, offset), _size(size) {
    adoptShape(cpBoxShapeNew2(nullptr, scaledBox(size, offset, 1, 1), 0));
}

Size PhysicsShapeBox::getSize() const {
    return Size(_size.width * getScaleX(), _size.height * getScaleY());
}

float PhysicsShapeBox::getArea() const {
    const Size size = getSize();
    return size.width * size.height;
}

void PhysicsShapeBox::applyScale() {
    const cpBB box = scaledBox(_size, getOffset(), getScaleX(), getScaleY());
    // Counter-clockwise, as Chipmunk requires.
    cpVect verts[4] = {cpv(box.r, box.b), cpv(box.r, box.t), cpv(box.l, box.t), cpv(box.l, box.b)};
    // The raw call replaces the corners in place and computes no convex hull, so their order here
    // is final.
    cpPolyShapeSetVertsRaw(getCpShape(), 4, verts);
}

float PhysicsShapeBox::momentForMass(float mass) const {
    return static_cast<float>(cpMomentForBox2(mass, scaledBox(_size, getOffset(), getScaleX(), getScaleY())));
}

}  // namespace engine
