// The solver, run on stage 1 over the whole window, finds the winning area that the map's solution
// lies in: a connected area of winning touches, the largest there is, with touches around it that set a
// bomb and lose. It also counts the balls and goals a player cannot see when play starts.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"

#include "GameHarness.h"
#include "StageMaps.h"
#include "StageSummary.h"
#include "StageSweep.h"
#include "TouchGrid.h"
#include "support/TempDir.h"

using solver::AttemptOutcome;

namespace wexolo_test {
namespace {

// The grid the published solutions come from (docs/stages.md).
constexpr float kStep = 2;
constexpr int kJobs = 4;

// The cells of the 4-connected winning area that holds `start`; empty when `start` does not win.
std::vector<int> winningAreaAround(const solver::TouchGrid& grid, const std::vector<AttemptOutcome>& outcomes,
                                   int start) {
    std::vector<int> area;
    if (outcomes[start] != AttemptOutcome::Won)
        return area;
    std::vector<char> seen(outcomes.size(), 0);
    std::deque<int> queue{start};
    seen[start] = 1;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        area.push_back(cell);
        const int column = cell % grid.columns;
        const int row = cell / grid.columns;
        const int neighbours[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& n : neighbours) {
            if (n[0] < 0 || n[0] >= grid.columns || n[1] < 0 || n[1] >= grid.rows)
                continue;
            const int next = n[1] * grid.columns + n[0];
            if (!seen[next] && outcomes[next] == AttemptOutcome::Won) {
                seen[next] = 1;
                queue.push_back(next);
            }
        }
    }
    return area;
}

TEST(StageSolverTest, FindsTheWinningAreaAroundStageOnesSolution) {
    ASSERT_TRUE(launchGameOnce());
    engine::Vec2 touch;
    std::string error;
    ASSERT_TRUE(readSolution(1, touch, error)) << error;

    const solver::TouchGrid grid(solver::GameHarness::windowSize(), kStep);
    const std::vector<solver::SweepTask> tasks = solver::sliceStages({1}, grid, (grid.rows + kJobs - 1) / kJobs);
    TempDir stores;
    const std::vector<solver::SweepResult> results = solver::sweepInJobs(tasks, grid, kFrameCap, kJobs, stores.path());
    std::vector<AttemptOutcome> outcomes;
    for (const solver::SweepResult& result : results) {
        ASSERT_TRUE(result.ok) << "the job for rows " << result.task.firstRow << " on failed";
        EXPECT_EQ(result.balls, 1);
        outcomes.insert(outcomes.end(), result.outcomes.begin(), result.outcomes.end());
    }
    ASSERT_EQ(static_cast<int>(outcomes.size()), grid.size());

    const solver::StageSummary summary = solver::summarise(1, grid, outcomes);
    EXPECT_EQ(summary.broken, 0);
    EXPECT_EQ(summary.capped, 0);
    ASSERT_TRUE(summary.hasSolution);
    EXPECT_GT(summary.legal - summary.winning, 0) << "no touch that sets a bomb loses";
    EXPECT_LT(summary.legal, grid.size()) << "every touch sets a bomb";

    // The map's solution is a cell centre of the same grid, inside the largest winning area, not at its
    // edge: the cells around it win too.
    const int column = static_cast<int>(touch.x / kStep);
    const int row = static_cast<int>(touch.y / kStep);
    ASSERT_TRUE(column > 0 && column < grid.columns - 1 && row > 0 && row < grid.rows - 1);
    EXPECT_EQ(grid.point(column, row), touch);
    const std::vector<int> area = winningAreaAround(grid, outcomes, row * grid.columns + column);
    EXPECT_EQ(static_cast<int>(area.size()), summary.largestArea);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(outcomes[(row + dy) * grid.columns + column + dx], AttemptOutcome::Won)
                << "the touch " << dx << "," << dy << " cells from the solution";
    }
    EXPECT_EQ(solver::GameHarness::attempt(1, summary.solution, kFrameCap), AttemptOutcome::Won);
}

TEST(StageSolverTest, CountsTheBallsAndGoalsOutOfViewWhenPlayStarts) {
    ASSERT_TRUE(launchGameOnce());
    // The fixture stages, found before the shipped ones under their own numbers.
    TempDir stages;
    std::filesystem::copy(std::string(WEXOLO_FIXTURES_DIR) + "/stages/data", stages.file("data"));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> searched = files->getSearchPaths();
    std::vector<std::string> paths = searched;
    paths.insert(paths.begin(), stages.path());
    files->setSearchPaths(paths);
    const struct {
        const char* name;
        int stage;
        int hidden;
    } cases[] = {
        {"a ball under its goal on a screen-sized stage", 91, 0},
        {"twice as wide, ball and goal far right of the start", 97, 2},
        {"twice as tall, drawn at half size", 98, 0},
        {"two balls and a goal in a corner", 95, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(solver::GameHarness::startStage(c.stage)) << c.name;
        EXPECT_EQ(solver::GameHarness::countOutOfView(), c.hidden) << c.name;
    }
    files->setSearchPaths(searched);
}

}  // namespace
}  // namespace wexolo_test
