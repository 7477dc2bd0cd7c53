#pragma once
// Runs actions together, all starting at once; lasts as long as the longest. Each sub-action ends on
// its own duration with a final update(1) and then rests; instant sub-actions are performed once.

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null (with a logged error) for an empty list or a null entry.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Spawn::create(a, b, c): no terminating null.
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((kIsFiniteTimeActionPointer<Rest> && ...),
                      "spawns hold finite-time actions, with no terminating nullptr");
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* clone() const override;
    // Time runs backwards: shorter reversed sub-actions wait so that they all end together; null when
    // a sub-action has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<char> _ended;                 // per sub-action, since the last start
};

}  // namespace engine
