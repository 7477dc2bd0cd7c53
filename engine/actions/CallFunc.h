#pragma once
// Calls a function once, when the action is performed.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // Null for an empty function.
    static CallFunc* create(const std::function<void()>& function);

    CallFunc* clone() const override;
    // The same call: calling is its own reverse.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

}  // namespace engine
