#pragma once
// Removes the target from its parent, by default with cleanup (its actions and schedules stop).

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    RemoveSelf* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool _cleanup = true;
};

}  // namespace engine
