// The game's include rules as the build checks them, on small trees with a table of their own, and
// the hosts' and tools' rule that the engine's internal headers are the engine's alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LayerRules.h"
#include "support/TempDir.h"

namespace {

// The table written into each test tree. Its entries can be a folder, a nested folder or a single
// header, and `Screens/Calls.h` lies inside `Screens` with a lower layer number of its own.
constexpr const char* kReadme =
    "# Game\n\n## Layers\n\n| Layer | Entries |\n| --- | --- |\n| 1 | `Defs.h` |\n| 2 | `Utils`, `Native` |\n"
    "| 3 | `Game/World` |\n| 4 | `Screens/Calls.h` |\n| 5 | `Screens` |\n";

using Tree = std::map<std::string, std::string>;

void write(const std::filesystem::path& root, const Tree& tree) {
    for (const auto& [name, text] : tree) {
        // Creates the nested folders first, because ofstream does not create them and would fail
        // without a message.
        std::filesystem::create_directories((root / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(root / name) << text;
    }
}

// Writes the tree and the table into a fresh directory for each call, so that no case sees
// another's files. The result is computed before dir is destroyed.
std::vector<std::string> breachesOf(const Tree& tree) {
    wexolo_test::TempDir dir;
    std::ofstream(std::filesystem::path(dir.path()) / "README.md") << kReadme;
    write(dir.path(), tree);
    return layers::findGameLayerBreaches(dir.path());
}

// Shows what the rules allow: includes into a lower layer, includes within one folder, and engine
// headers that are not internal.
const Tree kClean = {
    {"Defs.h", "#pragma once\n"},
    {"Utils/Sound.h", "#pragma once\n#include \"Defs.h\"\n#include \"engine/base/Ref.h\"\n"},
    {"Native/Host.h", "#pragma once\n"},
    {"Game/World/World.h", "#pragma once\n#include \"Utils/Sound.h\"\n"},
    {"Game/World/World.cpp", "#include \"Game/World/World.h\"\n#include \"Native/Host.h\"\n"},
    {"Screens/Calls.h", "#pragma once\n#include \"Defs.h\"\n"},
    {"Screens/Title.h", "#pragma once\n#include \"Screens/Calls.h\"\n#include \"Game/World/World.h\"\n"},
    {"Screens/Title.cpp", "#include \"Screens/Title.h\"\n"},
};

TEST(GameLayersTest, ATreeThatFollowsTheTableHasNoBreaches) {
    EXPECT_EQ(breachesOf(kClean), std::vector<std::string>{});
}

// Each case changes one file of the clean tree and expects exactly one breach. In "the longest
// entry holds", Screens/Calls.h matches both `Screens` and `Screens/Calls.h`, and the message has
// to name the longer entry with its layer 4.
TEST(GameLayersTest, EachKindOfBreachIsReportedWithItsFileLineAndRule) {
    struct Case {
        const char* label;
        const char* file;
        const char* text;
        std::string breach;
    };
    const Case cases[] = {
        {"play including a screen", "Game/World/World.cpp", "#include \"Screens/Title.h\"\n",
         "Game/World/World.cpp:1: Screens/Title.h: Game/World (layer 3) includes upwards, Screens (layer 5)"},
        {"the longest entry holds", "Utils/Sound.cpp", "#include \"Screens/Calls.h\"\n",
         "Utils/Sound.cpp:1: Screens/Calls.h: Utils (layer 2) includes upwards, Screens/Calls.h (layer 4)"},
        {"a neighbour on the same layer", "Utils/Sound.cpp", "#include \"Native/Host.h\"\n",
         "Utils/Sound.cpp:1: Native/Host.h: Utils and Native share layer 2 and do not include each other"},
        {"an engine internal header", "Screens/Title.cpp", "#include \"engine/core/internal/Scheduler.h\"\n",
         "Screens/Title.cpp:1: engine/core/internal/Scheduler.h: an engine internal header"},
        {"a header of a host by a relative path", "Screens/Title.cpp", "#include \"../desktop/GameHost.h\"\n",
         "Screens/Title.cpp:1: ../desktop/GameHost.h: a quoted include of no file of the game or the engine"},
        {"a file in no layer", "Tools/Probe.cpp", "#include \"Defs.h\"\n", "Tools/Probe.cpp: in no layer"},
        {"two headers including each other", "Utils/Sound.h", "#pragma once\n#include \"Utils/Music.h\"\n",
         "include cycle: Utils/Sound.h -> Utils/Music.h -> Utils/Sound.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree = kClean;
        // Replaces the file if the clean tree has it, and adds it otherwise.
        tree[c.file] = c.text;
        // Present in every case but harmless in most, as it only includes a header of its own
        // folder. It closes a cycle only where Utils/Sound.h includes it in return.
        tree.emplace("Utils/Music.h", "#pragma once\n#include \"Utils/Sound.h\"\n");
        // Comparing the whole list also catches extra breaches, not only a missing one.
        EXPECT_EQ(breachesOf(tree), std::vector<std::string>{c.breach});
    }
}

TEST(GameLayersTest, TheShippedGameFollowsItsTable) {
    // Runs the same check on the real game sources, found relative to the resources directory.
    const std::vector<std::string> breaches =
        layers::findGameLayerBreaches(std::string(WEXOLO_RESOURCES_DIR) + "/../Classes");
    // Joins the breaches into the failure message, so that one run shows them all.
    std::string text;
    for (const std::string& line : breaches)
        text += line + "\n";
    EXPECT_TRUE(breaches.empty()) << text;
}

TEST(GameLayersTest, HostsAndToolsMayIncludeOnlyTheEnginesPublicHeaders) {
    wexolo_test::TempDir dir;
    write(dir.path(),
          {{"GameHost.cpp", "#include \"engine/app/Director.h\"\n#include \"GameHost.h\"\n"},
           {"Probe.cpp", "#include <vector>\n\n#include \"engine/render/internal/FontAtlas.h\"\n"}});
    // The public engine header and the host's own header pass. The reported line is 3, so blank
    // lines and other includes have to be counted.
    EXPECT_EQ(layers::findInternalIncludes(dir.path()),
              std::vector<std::string>{
                  "Probe.cpp:3: engine/render/internal/FontAtlas.h: an engine internal header"});
}

}  // namespace
