#pragma once
// A window-sized container placed at the origin (as if its anchor were the lower-left corner).

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace engine
