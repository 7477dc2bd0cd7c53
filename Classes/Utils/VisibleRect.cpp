/*
 * Works out edge, corner and centre points by plain arithmetic on one file-local rectangle. The
 * accessors share that rectangle and each has it overwritten before reading it, so no set-up call
 * is needed and nothing carries over from one call to the next.
 */
#include "Utils/VisibleRect.h"

#include "engine/app/Director.h"

using namespace engine;

namespace {

Rect visibleRect;

}  // namespace

void VisibleRect::lazyInit() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    // With no view the rectangle is reset to a default Rect, not left at the values of an earlier
    // view.
    visibleRect = view ? view->getVisibleRect() : Rect();
}

Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return visibleRect;
}

Vec2 VisibleRect::left() {
    lazyInit();
    return Vec2(visibleRect.origin.x, visibleRect.origin.y + visibleRect.size.height / 2);
}

Vec2 VisibleRect::right() {
    lazyInit();
    return Vec2(visibleRect.origin.x + visibleRect.size.width,
                visibleRect.origin.y + visibleRect.size.height / 2);
}

Vec2 VisibleRect::top() {
    lazyInit();
    // y grows upwards, so the top adds the full height: origin (0, 100) and size 450 × 600 give
    // (225, 700).
    return Vec2(visibleRect.origin.x + visibleRect.size.width / 2,
                visibleRect.origin.y + visibleRect.size.height);
}

Vec2 VisibleRect::bottom() {
    lazyInit();
    return Vec2(visibleRect.origin.x + visibleRect.size.width / 2, visibleRect.origin.y);
}

Vec2 VisibleRect::center() {
    lazyInit();
    return Vec2(visibleRect.origin.x + visibleRect.size.width / 2,
                visibleRect.origin.y + visibleRect.size.height / 2);
}

Vec2 VisibleRect::leftTop() {
    lazyInit();
    return Vec2(visibleRect.origin.x, visibleRect.origin.y + visibleRect.size.height);
}

Vec2 VisibleRect::rightTop() {
    lazyInit();
    return Vec2(visibleRect.origin.x + visibleRect.size.width,
                visibleRect.origin.y + visibleRect.size.height);
}

Vec2 VisibleRect::leftBottom() {
    lazyInit();
    return visibleRect.origin;
}

Vec2 VisibleRect::rightBottom() {
    lazyInit();
    return Vec2(visibleRect.origin.x + visibleRect.size.width, visibleRect.origin.y);
}
