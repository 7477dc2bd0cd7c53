// wexolo-layers ENGINE_DIR GAME_DIR [DIR...]: the build's check of the include rules. Prints every
// breach on standard error and exits 1 when there is one; the other folders (hosts, tools) may not
// include the engine's internal headers.

#include <cstdio>
#include <string>
#include <vector>

#include "LayerRules.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wexolo-layers ENGINE_DIR GAME_DIR [DIR...]\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> found = {
        {argv[1], layers::findLayerBreaches(argv[1])},
        {argv[2], layers::findGameLayerBreaches(argv[2])},
    };
    for (int i = 3; i < argc; ++i)
        found.push_back({argv[i], layers::findInternalIncludes(argv[i])});
    int breaches = 0;
    for (const auto& [dir, lines] : found) {
        for (const std::string& line : lines) {
            std::fprintf(stderr, "layers: %s/%s\n", dir.c_str(), line.c_str());
            ++breaches;
        }
    }
    if (breaches > 0)
        std::fprintf(
            stderr, "layers: %d include(s) break the layer rules of engine/README.md and Classes/README.md\n",
            breaches);
    return breaches > 0 ? 1 : 0;
}
