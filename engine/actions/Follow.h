#pragma once
// Camera follow: keeps the followed node at the middle of the window by moving the target (usually the
// followed node's parent), kept within a boundary. Runs until stopped.
//
// With the window size (ww, wh) and the boundary (x, y, w, h) at the start, the target's x stays in
// [left, right] = [-(x + w - ww), -x] and its y in [bottom, top] = [-(y + h - wh), -y]; a range that is
// inverted (boundary narrower than the window) collapses to its middle. When both ranges collapse the
// target is never moved. Otherwise each step puts the target at
// (clamp(ww/2 - fx, left, right), clamp(wh/2 - fy, bottom, top)), (fx, fy) being the followed node's
// position in its parent.

#include "engine/base/Rect.h"
#include "engine/scene/Action.h"

namespace engine {

class Follow : public Action {
public:
    // A zero boundary means no bounds. Null (with a logged error) for a null followed node.
    static Follow* create(Node* followed, const Rect& boundary = Rect::ZERO);
    ~Follow() override;

    Follow* clone() const override;
    // Null: following has no reverse.
    Follow* reverse() const override { return nullptr; }
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    Node* getFollowedNode() const { return _followed; }
    const Rect& getBoundary() const { return _boundary; }

protected:
    Follow() = default;

    Node* _followed = nullptr;  // retained
    Rect _boundary;
    // Computed at the start.
    bool _bounded = false;
    bool _fullyCovered = false;
    Vec2 _halfWindow;
    float _left = 0, _right = 0, _bottom = 0, _top = 0;
};

}  // namespace engine
