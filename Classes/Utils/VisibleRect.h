#pragma once
// The visible rectangle of the design space (window units) and its nine reference points. Every call
// rereads the view, so the points follow a change of the window at once. Main thread, after the view
// exists.

#include "engine/base/Rect.h"

class VisibleRect {
public:
    // Refreshes the stored rectangle from the director's view; every operation below calls it first.
    static void lazyInit();
    static engine::Rect getVisibleRect();

    // Middles of the edges and the centre.
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    // Corners.
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
};
