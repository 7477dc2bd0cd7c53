#pragma once
// A node whose children never move once laid down, shown from a picture of them (StillPicture): a
// frame costs the same however many children there are. Removing or reordering a child draws the
// picture again; a child that changes in place needs getPicture().redraw().

#include "engine/scene/Node.h"
#include "engine/scene/StillPicture.h"

namespace engine {

class StillLayer : public Node {
public:
    static StillLayer* create();

    StillPicture& getPicture() { return _picture; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;

private:
    StillLayer() = default;

    StillPicture _picture;
};

}  // namespace engine
