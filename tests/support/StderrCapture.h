#pragma once
// Sends standard error (fd 2) to a pipe while it lives; text() reads what arrived. Keep what is
// written under it small: the pipe is read only at the end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace wexolo_test {

class StderrCapture {
public:
    StderrCapture() {
        fflush(stderr);
        _saved = dup(STDERR_FILENO);
        if (pipe(_pipe) != 0)
            ADD_FAILURE() << "pipe failed";
        dup2(_pipe[1], STDERR_FILENO);
        close(_pipe[1]);
    }
    ~StderrCapture() {
        restore();
        close(_pipe[0]);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() {
        restore();
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = read(_pipe[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

private:
    void restore() {
        if (_saved < 0)
            return;
        fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }
    int _saved = -1;
    int _pipe[2] = {-1, -1};
};

}  // namespace wexolo_test
