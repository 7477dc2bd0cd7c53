#pragma once
// Checks of programmer mistakes. A failed check goes to the assertion handler the host installed; the
// default one logs "assert: FILE:LINE FUNCTION: MESSAGE (CONDITION)" at error level and goes on, as a
// released game must.

namespace engine {

struct AssertionFailure {
    const char* file;
    int line;
    const char* function;
    const char* condition;
    const char* message;
};

using AssertionHandler = void (*)(const AssertionFailure& failure);

// Installs `handler` (null: the default) and gives the one it replaces (null when that was the default).
AssertionHandler setAssertionHandler(AssertionHandler handler);
// The default handler.
void logAssertionFailure(const AssertionFailure& failure);
// Hands a failed check to the handler; always false, so that a check can also be its guard.
bool reportAssertionFailure(const char* file, int line, const char* function, const char* condition,
                            const char* message);

}  // namespace engine

// Programmer mistakes: reported to the assertion handler, then execution carries on.
#define ENGINE_ASSERT(condition, message)                                                                   \
    do {                                                                                                    \
        if (!(condition))                                                                                   \
            ::engine::reportAssertionFailure(__FILE__, __LINE__, __PRETTY_FUNCTION__, #condition, message); \
    } while (0)

// As ENGINE_ASSERT, and gives whether the condition held: `if (!ENGINE_VERIFY(node, "...")) return;`
#define ENGINE_VERIFY(condition, message) \
    (static_cast<bool>(condition) ||      \
     ::engine::reportAssertionFailure(__FILE__, __LINE__, __PRETTY_FUNCTION__, #condition, message))
