/*
 * Plays touch points on a stage and collects one outcome for each, in the calling process or in
 * forked children. A child plays one task and sends a fixed header, then the raw outcome bytes,
 * through its own pipe. The parent polls the pipes, gathers bytes until end of file, reaps the
 * child and decodes the report if the exit was clean. A task that fails keeps its slot in the
 * results with `ok` false, so check that flag before using the outcomes.
 */
#include "StageSweep.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Door/GameDoor.h"

namespace solver {

namespace {

// What a job sends back before its outcomes.
struct ReportHeader {
    int32_t balls;
    int32_t outOfView;
    double seconds;
};

// A pipe may take only part of the data, so this goes on from where the last write stopped and
// retries one interrupted by a signal.
bool writeAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A child as the parent sees it: `task` indexes both the tasks and the results, and `fd` is the
// read end of its pipe.
struct RunningJob {
    size_t task;
    pid_t pid;
    int fd;
    std::vector<uint8_t> received;
};

// Needs `result.task` filled in, since the expected size comes from it. The size counts one byte
// per outcome, so AttemptOutcome must stay one byte wide: 3 rows of 10 columns after the 16-byte
// header make 46 bytes. Any other length leaves `ok` false.
void decode(const std::vector<uint8_t>& bytes, const TouchGrid& grid, SweepResult& result) {
    const size_t expected = sizeof(ReportHeader) + result.task.attempts(grid);
    if (bytes.size() != expected)
        return;
    ReportHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    result.balls = header.balls;
    result.outOfView = header.outOfView;
    result.seconds = header.seconds;
    result.outcomes.resize(expected - sizeof header);
    std::memcpy(result.outcomes.data(), bytes.data() + sizeof header, result.outcomes.size());
    result.ok = true;
}

}  // namespace

std::vector<SweepTask> sliceStages(const std::vector<int>& stages, const TouchGrid& grid, int rowsPerTask) {
    std::vector<SweepTask> tasks;
    for (int stage : stages) {
        // `rowsPerTask` must be positive or the row never advances. Ten rows in slices of 4 give
        // rows 0-3, 4-7 and 8-9.
        for (int row = 0; row < grid.rows; row += rowsPerTask)
            tasks.push_back({stage, row, std::min(rowsPerTask, grid.rows - row), {}});
    }
    return tasks;
}

SweepResult sweep(const SweepTask& task, const TouchGrid& grid, int frameCap) {
    SweepResult result;
    result.task = task;
    const auto begin = std::chrono::steady_clock::now();
    // Both counts are taken from the freshly started stage, before an attempt can change it; they
    // stay 0 if it does not start.
    if (GameHarness::startStage(task.stage)) {
        result.balls = GameDoor::ballCount();
        result.outOfView = GameHarness::countOutOfView();
    }
    result.outcomes.reserve(task.attempts(grid));
    for (const engine::Vec2& touch : task.touches)
        result.outcomes.push_back(GameHarness::attempt(task.stage, touch, frameCap));
    // The test for touches in the condition skips the rows altogether when a list of touches was
    // played above.
    for (int row = task.firstRow; task.touches.empty() && row < task.firstRow + task.rowCount; ++row) {
        for (int column = 0; column < grid.columns; ++column)
            result.outcomes.push_back(GameHarness::attempt(task.stage, grid.point(column, row), frameCap));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    result.ok = true;
    return result;
}

// `jobs` must be at least 1: with none allowed to start, the outer loop would never end.
std::vector<SweepResult> sweepInJobs(const std::vector<SweepTask>& tasks, const TouchGrid& grid, int frameCap,
                                     int jobs, const std::string& storeDir) {
    std::vector<SweepResult> results(tasks.size());
    std::vector<RunningJob> running;
    size_t next = 0;
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
            // Set before anything can fail, because decode() and the failure messages rely on it.
            results[next].task = tasks[next];
            int fds[2];
            if (::pipe(fds) != 0) {
                std::perror("wexolo-solve: pipe");
                ++next;
                continue;
            }
            // Text still buffered at the fork would be copied into the child and could be printed
            // twice.
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // The process id gives each job its own store, so that jobs running side by side
                // do not share a database.
                char store[64];
                std::snprintf(store, sizeof store, "/job-%d.sqlite", static_cast<int>(::getpid()));
                GameHarness::useStore(storeDir + store);
                const SweepResult result = sweep(tasks[next], grid, frameCap);
                const ReportHeader header{result.balls, result.outOfView, result.seconds};
                // The child leaves through _exit, which skips the exit handlers and stream buffers
                // it inherited from the parent.
                const bool sent = writeAll(fds[1], &header, sizeof header) &&
                                  writeAll(fds[1], result.outcomes.data(), result.outcomes.size());
                ::close(fds[1]);
                ::_exit(sent ? 0 : 1);
            }
            ::close(fds[1]);
            // The parent's write end is closed by now, before the next fork can copy it. A copy
            // left open anywhere would keep end of file from arriving.
            if (pid < 0) {
                std::perror("wexolo-solve: fork");
                ::close(fds[0]);
                ++next;
                continue;
            }
            running.push_back({next, pid, fds[0], {}});
            ++next;
        }
        if (running.empty())
            continue;
        std::vector<pollfd> polls;
        for (const RunningJob& job : running)
            polls.push_back({job.fd, POLLIN, 0});
        // After an interrupted poll every `revents` is still 0, so the loop below skips all jobs
        // and the poll is repeated.
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
            std::perror("wexolo-solve: poll");
            break;
        }
        // Runs backwards because finished jobs are erased: that shifts only entries already
        // handled, so polls[i] and running[i] still belong together.
        for (size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0)
                continue;
            RunningJob& job = running[i];
            uint8_t buffer[65536];
            const ssize_t n = ::read(job.fd, buffer, sizeof buffer);
            if (n > 0) {
                job.received.insert(job.received.end(), buffer, buffer + n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ::close(job.fd);
            int status = 0;
            ::waitpid(job.pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                decode(job.received, grid, results[job.task]);
            const SweepTask& task = tasks[job.task];
            if (!results[job.task].ok && task.touches.empty())
                std::fprintf(stderr, "wexolo-solve: the job for stage %d rows %d-%d failed\n", task.stage,
                             task.firstRow, task.firstRow + task.rowCount - 1);
            else if (!results[job.task].ok)
                std::fprintf(stderr, "wexolo-solve: the job for stage %d's %zu touches failed\n", task.stage,
                             task.touches.size());
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return results;
}

}  // namespace solver
