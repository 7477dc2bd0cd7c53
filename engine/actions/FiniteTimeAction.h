#pragma once
// An action with a known duration: the kind that sequences, spawns and repeats can hold.

#include <type_traits>

#include "engine/scene/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
public:
    // Times closer than this (seconds) to a boundary count as reaching it, so that frame times summed
    // in floating point never push an end into the following frame.
    static constexpr double kTimeEpsilon = 1e-5;

    // Seconds; 0 for instant actions.
    float getDuration() const { return _duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    FiniteTimeAction() = default;

    float _duration = 0;
};

// For the variadic create() of composites: a pointer to a finite-time action, but not a bare nullptr.
template <typename T>
inline constexpr bool kIsFiniteTimeActionPointer =
    std::is_convertible_v<T, FiniteTimeAction*> && !std::is_null_pointer_v<T>;

}  // namespace engine
