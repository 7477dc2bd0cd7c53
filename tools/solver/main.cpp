// wexolo-solve: plays a grid of touch points on each stage in the real game scene without drawing.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Heatmap.h"
#include "Probes.h"
#include "SolverOptions.h"
#include "SolverReport.h"
#include "StageSummary.h"
#include "StageSweep.h"
#include "TouchGrid.h"
#include "WinningOverlap.h"
#include "engine/base/AutoreleasePool.h"

using namespace solver;

namespace {

// Enough slices per stage that every job has work until near the end.
int rowsPerTask(const TouchGrid& grid, size_t stages, int jobs) {
    // Aims at eight slices per job over the whole run, rounding up. With 4 jobs and 5 stages that
    // is (32 + 4) / 5 = 7 slices per stage, and 40 rows then give (40 + 6) / 7 = 6 rows per task.
    // `stages` must not be 0, as it is the divisor.
    const int slices = std::max(1, static_cast<int>((8 * static_cast<size_t>(jobs) + stages - 1) / stages));
    return std::max(1, (grid.rows + slices - 1) / slices);
}

// Every attempt saves its stage as the current one; in memory-backed storage those durable writes cost
// nothing.
// Plays each solved stage's solution nudged (Probes.h) and every other stage's solution on it: this
// run's own solutions, the maps' for stages not in the run.
bool probeSolutions(std::vector<StageSummary>& summaries, const TouchGrid& grid, const SolverOptions& options,
                    const std::string& scratch, RunTotals& totals) {
    // Published solutions go in first so that those found in this run replace them below.
    std::map<int, engine::Vec2> solutions;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        engine::Vec2 touch;
        std::string ignored;
        if (readPublishedSolution(stage, touch, ignored))
            solutions[stage] = touch;
    }
    for (const StageSummary& s : summaries) {
        if (s.hasSolution)
            solutions[s.stage] = s.solution;
    }
    std::vector<SweepTask> tasks;
    // `tasks`, `others` and `probed` grow together, one entry per solved stage. Stages without a
    // solution are left out, so index i here is not an index into `summaries`.
    std::vector<std::vector<int>> others;
    std::vector<StageSummary*> probed;
    for (StageSummary& s : summaries) {
        if (!s.hasSolution)
            continue;
        SweepTask task;
        task.stage = s.stage;
        // The nudges must come first in the list: the results are told apart by position alone,
        // with `s.nudges` as the border.
        task.touches = nudgesOf(s.solution);
        s.nudges = static_cast<int>(task.touches.size());
        others.emplace_back();
        for (const auto& [stage, touch] : solutions) {
            if (stage == s.stage)
                continue;
            task.touches.push_back(touch);
            others.back().push_back(stage);
        }
        tasks.push_back(task);
        probed.push_back(&s);
    }
    const std::vector<SweepResult> results =
        sweepInJobs(tasks, grid, options.frameCap, options.jobs, scratch);
    bool ok = true;
    for (size_t i = 0; i < results.size(); ++i) {
        // The pointer stays valid because `summaries` is not resized while the probes run.
        StageSummary& s = *probed[i];
        if (!results[i].ok) {
            ok = false;
            continue;
        }
        const std::vector<AttemptOutcome>& outcomes = results[i].outcomes;
        for (size_t k = 0; k < outcomes.size(); ++k) {
            if (outcomes[k] != AttemptOutcome::Won)
                continue;
            // With 8 nudges, outcomes 0-7 belong to them and outcome 10 belongs to others[i][2].
            if (k < static_cast<size_t>(s.nudges))
                ++s.nudgesWon;
            else
                s.clearedBy.push_back(others[i][k - static_cast<size_t>(s.nudges)]);
        }
        s.seconds += results[i].seconds;
        totals.jobSeconds += results[i].seconds;
        totals.attempts += static_cast<long>(outcomes.size());
    }
    return ok;
}

// Tries the bases in order and returns the first directory that can be made, or an empty string.
// mkdtemp replaces the X's in `pattern` itself, so the string then holds the real path.
std::string makeScratchDir() {
    for (const std::filesystem::path& base :
         {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
        std::string pattern = (base / "wexolo-solve-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            return pattern;
    }
    return std::string();
}

}  // namespace

// Returns 2 for a bad command line and 1 when the setup, a job or a heat map fails, a stage has no
// solution or a cell is broken; otherwise 0.
int main(int argc, char** argv) {
    SolverOptions options;
    std::string error;
    if (!parseOptions(argc, argv, WEXOLO_SOURCE_RESOURCES, options, error)) {
        std::fprintf(stderr, "wexolo-solve: %s\n%s", error.c_str(), usage());
        return 2;
    }
    if (options.help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    // Zero jobs stands for one per online processor; the lower bound of 1 also covers sysconf
    // failing with -1.
    if (options.jobs == 0)
        options.jobs = std::max(1, static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
    if (!options.heatmapDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.heatmapDir, ignored);
    }
    // The report goes to standard output, the game's log lines to standard error.
    std::FILE* report = stdout;
    const std::string scratch = makeScratchDir();
    if (scratch.empty()) {
        std::perror("wexolo-solve: scratch directory");
        return 1;
    }

    const auto begin = std::chrono::steady_clock::now();
    // Seed and launch come before any fork, so every job starts from a copy of the same launched
    // game.
    GameHarness::setSeed(options.seed);
    bool ok = GameHarness::launch(options.resourcesDir, scratch + "/solver.sqlite");
    std::vector<StageSummary> summaries;
    RunTotals totals;
    if (ok) {
        const TouchGrid grid(GameHarness::windowSize(), options.step);
        const std::vector<SweepTask> tasks =
            sliceStages(options.stages, grid, rowsPerTask(grid, options.stages.size(), options.jobs));
        const std::vector<SweepResult> results =
            sweepInJobs(tasks, grid, options.frameCap, options.jobs, scratch);

        // A stage's slices come back as separate results; these maps join them again by stage.
        std::map<int, std::vector<AttemptOutcome>> outcomes;
        std::map<int, double> seconds;
        std::map<int, int> balls;
        std::map<int, int> outOfView;
        for (const SweepResult& result : results) {
            std::vector<AttemptOutcome>& cells = outcomes[result.task.stage];
            // Only a stage's first slice fills the grid, as later ones find it at full size. The
            // cells of a failed job therefore stay Broken.
            cells.resize(static_cast<size_t>(grid.size()), AttemptOutcome::Broken);
            if (!result.ok) {
                ok = false;
                continue;
            }
            // A slice starts at its first row's cell: with 20 columns, row 8 begins at index 160.
            std::copy(result.outcomes.begin(), result.outcomes.end(),
                      cells.begin() + static_cast<std::ptrdiff_t>(result.task.firstRow) * grid.columns);
            // Time adds up over the slices, while the ball and view counts are simply overwritten,
            // since each slice reads them from a fresh start of the same stage.
            seconds[result.task.stage] += result.seconds;
            balls[result.task.stage] = result.balls;
            outOfView[result.task.stage] = result.outOfView;
            totals.jobSeconds += result.seconds;
            totals.attempts += static_cast<long>(result.outcomes.size());
        }
        // A separate loop, because the overlap needs the merged grids of all stages before the
        // first one is summarised.
        for (int stage : options.stages) {
            // The published touch of a stage should clear no other: the cells that win on another
            // stage of this run are known from its sweep.
            const WinningOverlap overlap = overlapOf(stage, outcomes);
            StageSummary summary = summarise(stage, grid, outcomes[stage], overlap.othersWon);
            // Cells become an area: 12 shared cells at a step of 10 make 1200 square units.
            for (const auto& [other, cells] : overlap.withEach)
                summary.sharedWith[other] = cells * grid.step * grid.step;
            summary.balls = balls[stage];
            summary.outOfView = outOfView[stage];
            summary.seconds = seconds[stage];
            summaries.push_back(summary);
        }
        // The call stands left of `&&` so that the probes are played even when an earlier job
        // failed; writeHeatmap below is placed likewise.
        ok = probeSolutions(summaries, grid, options, scratch, totals) && ok;
        for (const StageSummary& summary : summaries) {
            ok = ok && summary.hasSolution && summary.broken == 0;
            if (!options.json)
                printStageLine(report, summary);
            if (!options.heatmapDir.empty()) {
                char name[32];
                std::snprintf(name, sizeof name, "/stage_%02d.png", summary.stage);
                ok = writeHeatmap(options.heatmapDir + name, summary, grid, outcomes[summary.stage]) && ok;
            }
        }
        totals.step = options.step;
        totals.frameCap = options.frameCap;
        totals.jobs = options.jobs;
        totals.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (options.json) {
            printJson(report, summaries, totals);
        } else {
            printSummary(report, summaries, totals);
        }
    }
    std::fflush(report);
    // The heat maps read their maps after the last frame, which would have released them.
    engine::AutoreleasePool::current().clear();
    // The jobs' stores lie in this directory too, so it goes only after they have all been played.
    // A failed removal does not change the exit status.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return ok ? 0 : 1;
}
