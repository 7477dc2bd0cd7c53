/*
 * Defines GL functions under the driver's own names, so that the program's calls land here, are
 * timed and are passed on to the real ones. Uploads and draws add to one total, finishes and
 * flushes to the other; a benchmark resets a total, runs its work and reads it. The totals are
 * plain doubles without a lock, so the GL calls and the reads belong on one thread.
 */
#include "DriverTime.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <chrono>

namespace {

double gDriverSeconds = 0;
double gFinishSeconds = 0;

// Runs the driver's own `name` and adds the time it took.
template <typename Function, typename... Args>
void timedDriverCall(const char* name, Args... args) {
    // RTLD_NEXT searches past this definition; a default lookup could find the wrapper itself and
    // recurse. The pointer is kept per template instance, not per name, so each function wrapped
    // this way needs a signature of its own: a second one with the same types would call the first
    // one's driver function.
    static const auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    // Started after the lookup, so the first call's dlsym() is not counted.
    const auto start = std::chrono::steady_clock::now();
    real(args...);
    gDriverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

namespace bench {

double driverSeconds() {
    return gDriverSeconds;
}

void resetDriverSeconds() {
    gDriverSeconds = 0;
}

double finishSeconds() {
    return gFinishSeconds;
}

void resetFinishSeconds() {
    gFinishSeconds = 0;
}

}  // namespace bench

extern "C" {
GL_APICALL void GL_APIENTRY glFinish() {
    using Finish = void (*)();
    static const auto real = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    // This clock runs on while the thread is blocked, so time spent waiting for the driver counts.
    const auto start = std::chrono::steady_clock::now();
    if (real)
        real();
    gFinishSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
// A flush hands the driver the frame so far: Mesa's rasteriser on the calling thread draws it then,
// work the finish would otherwise have done.
GL_APICALL void GL_APIENTRY glFlush() {
    using Flush = void (*)();
    static const auto real = reinterpret_cast<Flush>(dlsym(RTLD_NEXT, "glFlush"));
    const auto start = std::chrono::steady_clock::now();
    if (real)
        real();
    gFinishSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
GL_APICALL void GL_APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    timedDriverCall<void (*)(GLenum, GLsizeiptr, const void*, GLenum)>("glBufferData", target, size, data,
                                                                       usage);
}
GL_APICALL void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                            const void* data) {
    timedDriverCall<void (*)(GLenum, GLintptr, GLsizeiptr, const void*)>("glBufferSubData", target, offset,
                                                                         size, data);
}
GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    timedDriverCall<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays", mode, first, count);
}
GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    timedDriverCall<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements", mode, count, type,
                                                                    indices);
}
}
