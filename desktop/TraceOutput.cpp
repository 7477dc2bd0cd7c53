/*
 * Keeps a private stream on a duplicate of the original standard output, then makes descriptor 1
 * another name for standard error. Until that claim succeeds, trace lines go to plain stdout.
 */
#include "TraceOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace wexolo {
namespace {

FILE* gTraces = nullptr;

}  // namespace

bool claimStandardOutputForTraces() {
    if (gTraces)
        return true;
    // Text still buffered belongs to the old output; left there, it would surface on standard
    // error after the switch.
    std::fflush(stdout);
    const int saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0)
        return false;
    FILE* traces = fdopen(saved, "w");
    if (!traces) {
        close(saved);
        return false;
    }
    if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fclose(traces);
        return false;
    }
    gTraces = traces;
    return true;
}

void writeTraceLine(const std::string& line) {
    FILE* out = gTraces ? gTraces : stdout;
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

}  // namespace wexolo
