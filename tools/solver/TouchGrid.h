#pragma once
// The touch points tried on a stage: the centres of `step` x `step` cells covering the window, row by
// row from the bottom. Cell (column, row) is index row * columns + column.

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace solver {

struct TouchGrid {
    TouchGrid(const engine::Size& window, float step);

    engine::Vec2 point(int column, int row) const {
        return engine::Vec2(step * (column + 0.5f), step * (row + 0.5f));
    }
    int size() const { return columns * rows; }

    float step;
    int columns;
    int rows;
};

}  // namespace solver
