#pragma once
// Runs actions one after the other. Each sub-action starts when the one before it ends, ends exactly
// when the sequence's elapsed time reaches the sum of the durations so far (the rest of that frame
// flows into the next one), and receives a final update(1); instant sub-actions are performed once.

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null (with a logged error) for an empty list or a null entry, e.g. a sub-action whose create()
    // failed.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c): no terminating null.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((kIsFiniteTimeActionPointer<Rest> && ...),
                      "sequences hold finite-time actions, with no terminating nullptr");
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed sub-actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _ends;                // end of each sub-action, seconds from the start
    size_t _current = 0;                      // sub-actions before this one have ended
    bool _currentStarted = false;
};

}  // namespace engine
