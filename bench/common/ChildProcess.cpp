/*
 * Forks and executes a program with its standard output on a pipe, collects that output until the
 * pipe closes, then reaps the child for its exit status and resource usage. A failed pipe or fork
 * returns early with `ok` still false.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

namespace bench {

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
    ChildRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Built before the fork: the child only calls what is safe between fork and exec.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    entries.insert(entries.end(), environment.begin(), environment.end());
    // The pointers are taken only once `entries` has stopped growing, since a reallocation could
    // move the strings.
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    // A raw reading of the system-wide clock, which can be compared with one the child takes
    // itself.
    timespec forkedAt{};
    clock_gettime(CLOCK_MONOTONIC, &forkedAt);
    run.forkedAtNs = static_cast<long long>(forkedAt.tv_sec) * 1000000000 + forkedAt.tv_nsec;
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 leaves `ok` false.
        _exit(127);
    }
    // Without this the parent would hold a write end itself and the read loop would never see the
    // end of the output.
    close(out[1]);
    char buffer[4096];
    ssize_t n = 0;
    // Drained before the wait: a child blocked on a full pipe would never exit.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakResidentKB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace bench
