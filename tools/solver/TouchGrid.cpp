/*
 * Keeps whole cells and drops the remainder: a width of 10 at step 4 gives 2 columns.
 */
#include "TouchGrid.h"

#include <cmath>

namespace solver {

TouchGrid::TouchGrid(const engine::Size& window, float step_)
    : step(step_),
      columns(static_cast<int>(std::floor(window.width / step_))),
      rows(static_cast<int>(std::floor(window.height / step_))) {}

}  // namespace solver
