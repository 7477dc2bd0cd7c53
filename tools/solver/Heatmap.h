#pragma once
// A picture of one stage's sweep: the stage drawn small (areas, walls, goal, balls) over the window as
// it shows at the start, with every touch point that set a bomb coloured by its outcome, drawn where its
// bomb lands (above the finger), and the chosen solution marked there.

#include <string>
#include <vector>

#include "GameHarness.h"
#include "StageSummary.h"
#include "TouchGrid.h"

namespace solver {

// Builds the stage's scene to place the map in the window, then writes the PNG. False with a message
// on standard error when the stage or the file cannot be made.
bool writeHeatmap(const std::string& path, const StageSummary& summary, const TouchGrid& grid,
                  const std::vector<AttemptOutcome>& outcomes);

}  // namespace solver
