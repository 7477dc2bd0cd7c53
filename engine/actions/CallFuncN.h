#pragma once
// Calls a function with the target once, when the action is performed.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    // Null for an empty function.
    static CallFuncN* create(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    // The same call: calling is its own reverse.
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _function;
};

}  // namespace engine
