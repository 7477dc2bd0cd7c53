/*
 * Runs the layer checker once on the real engine folder and then on small trees written to a
 * temporary folder. A tree starts as a map of file names to text, breachesOf puts it on disk
 * beside a README, and the checker's lines come back for comparison. The failing cases each start
 * from the clean tree and change it just enough to break one rule. They compare the whole result,
 * so a surplus or repeated line fails as surely as an absent one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LayerRules.h"
#include "support/TempDir.h"

namespace {

using layers::findLayerBreaches;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(EngineLayersTest, EveryEngineIncludePointsDownTheLayersItsReadmeStates) {
    // The engine folder is reached as a sibling of the resources folder, so moving either one
    // breaks this path.
    const std::vector<std::string> breaches =
        findLayerBreaches(std::string(WEXOLO_RESOURCES_DIR) + "/../engine");
    EXPECT_TRUE(breaches.empty()) << joined(breaches);
}

// The `tools` row stands under another heading on purpose: a checker that read table rows past the
// Layers section would give `tools` layer 5, and the case of a folder outside the table would
// fail.
constexpr const char* kReadme =
    "# Engine\n\n## Layers\n\n| Layer | Folders |\n| --- | --- |\n| 1 | `base` |\n| 2 | `core` |\n"
    "| 3 | `scene`, `platform` |\n| 4 | `app` |\n\n## Other\n\n| 5 | `tools` |\n";

// A small engine tree: file (engine-relative) -> its text.
using Tree = std::map<std::string, std::string>;

std::vector<std::string> breachesOf(const Tree& tree, const char* readme = kReadme) {
    wexolo_test::TempDir dir;
    std::filesystem::path root(dir.path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // checker reads it.
    std::ofstream(root / "README.md") << readme;
    for (const auto& [name, text] : tree) {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    return findLayerBreaches(dir.path());
}

// platform/View.h is included but has no file here, so a clean result also needs the checker to
// judge an include by its path alone. The angle-bracket include must pass without belonging to any
// layer.
const Tree kClean = {
    {"base/Ref.h", "#pragma once\n"},
    {"core/Touch.h", "#pragma once\n#include \"engine/base/Ref.h\"\n"},
    {"scene/Node.h", "#pragma once\n#include \"engine/core/Touch.h\"\n#include <vector>\n"},
    {"scene/Node.cpp", "#include \"engine/scene/Node.h\"\n#include \"engine/base/Ref.h\"\n"},
    {"platform/View.cpp", "#include \"engine/core/Touch.h\"\n"},
    {"app/Director.cpp", "#include \"engine/scene/Node.h\"\n#include \"engine/platform/View.h\"\n"},
    // A module's internal headers, for its own sources and its other internal headers.
    {"core/internal/Queue.h", "#pragma once\n#include \"engine/base/Ref.h\"\n"},
    {"core/internal/Timer.h", "#pragma once\n#include \"engine/core/internal/Queue.h\"\n"},
    {"scene/Scheduler.cpp", "#include \"engine/core/internal/Timer.h\"\n"},
};

TEST(EngineLayersTest, ATreeThatFollowsTheTableHasNoBreaches) {
    EXPECT_EQ(breachesOf(kClean), std::vector<std::string>{});
}

TEST(EngineLayersTest, EachKindOfBreachIsReportedWithItsFileLineAndRule) {
    struct Case {
        const char* label;
        const char* file;
        const char* text;
        std::string breach;
    };
    const Case cases[] = {
        {"an upward include", "core/Touch.cpp",
         "#include \"engine/core/Touch.h\"\n#include \"engine/scene/Node.h\"\n",
         "core/Touch.cpp:2: engine/scene/Node.h: core (layer 2) includes upwards, scene (layer 3)"},
        {"an include two layers up, indented", "base/Log.cpp", "  #  include \"engine/app/Director.h\"\n",
         "base/Log.cpp:1: engine/app/Director.h: base (layer 1) includes upwards, app (layer 4)"},
        {"a neighbour on the same layer", "scene/Sprite.cpp", "#include \"engine/platform/View.h\"\n",
         "scene/Sprite.cpp:1: engine/platform/View.h: scene and platform share layer 3 and do not include "
         "each other"},
        {"a folder outside the table", "tools/Probe.cpp", "#include \"engine/base/Ref.h\"\n",
         "tools/Probe.cpp: folder 'tools' is in no layer"},
        {"an include of a folder outside the table", "app/Main.cpp", "#include \"engine/game/Ball.h\"\n",
         "app/Main.cpp:1: engine/game/Ball.h: folder 'game' is in no layer"},
        {"a game header by the game's own path", "scene/Sprite.cpp", "#include \"Game/World/GameWorld.h\"\n",
         "scene/Sprite.cpp:1: Game/World/GameWorld.h: a quoted include outside the engine"},
        {"a game header by a relative path", "scene/Sprite.h",
         "#pragma once\n#include \"../../Classes/Game/World/GameWorld.h\"\n",
         "scene/Sprite.h:2: ../../Classes/Game/World/GameWorld.h: a quoted include outside the engine"},
        {"a public header including an internal one", "scene/Node.h",
         "#pragma once\n#include \"engine/core/internal/Queue.h\"\n",
         "scene/Node.h:2: engine/core/internal/Queue.h: a public header includes an internal one"},
        {"two headers including each other", "base/Ref.h", "#pragma once\n#include \"engine/base/Value.h\"\n",
         "include cycle: base/Ref.h -> base/Value.h -> base/Ref.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Tree tree = kClean;
        // Replaces a clean file or adds a new one; base/Ref.h, for example, loses its clean text
        // in the cycle case.
        tree[c.file] = c.text;
        // Harmless while base/Ref.h includes nothing; the last case makes Ref.h include Value.h,
        // and this file closes the loop.
        tree.emplace("base/Value.h", "#pragma once\n#include \"engine/base/Ref.h\"\n");
        EXPECT_EQ(breachesOf(tree), std::vector<std::string>{c.breach});
    }
}

TEST(EngineLayersTest, AReadmeWithoutTheLayersTableIsABreachItself) {
    const std::vector<std::string> breaches = breachesOf(kClean, "# Engine\n\n| 1 | `base` |\n");
    // Stops here unless there is one line, since breaches[0] below needs it. One line for the
    // whole tree also means that the files are not each reported as having no layer.
    ASSERT_EQ(breaches.size(), 1u);
    EXPECT_NE(breaches[0].find("no \"## Layers\" table"), std::string::npos) << breaches[0];
}

}  // namespace
