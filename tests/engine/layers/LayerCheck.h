#pragma once
// Checks that the engine's folders include one another only downwards, in the layer order that
// engine/README.md states in its "Layers" table, and that no headers include one another in a cycle.

#include <string>
#include <vector>

namespace wexolo_test {

// Every breach under `engineDir` (the folder holding README.md and one folder per concern), one line
// each, naming the file, the include and the rule it breaks; empty when the tree follows the table.
std::vector<std::string> findLayerBreaches(const std::string& engineDir);

}  // namespace wexolo_test
