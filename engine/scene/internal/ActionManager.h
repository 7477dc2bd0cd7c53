#pragma once
// Runs the actions of every node: one step per frame, in order of addition per target.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the target; retains both until the action is removed. `paused` applies
    // when the target has no actions yet (otherwise the target keeps its current paused state).
    void addAction(Action* action, Node* target, bool paused);
    // Every removal below stops the action (Action::stop) before releasing it.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The first action of the target with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // A paused target keeps its actions but they are not stepped. The state lives with the target's
    // actions: pausing a target that has none has no effect.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action once by dt seconds and removes those that are done. Actions added
    // during the update are first stepped by the next one; actions removed during it are not stepped.
    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;  // retained
        // Retained; a removed action leaves a null slot until the list is compacted, so that indices
        // stay valid while an update or a removal is walking the lists.
        std::vector<Action*> actions;
        bool paused = false;
    };

    Element* findElement(const Node* target) const;
    // Nulls the slot, stops the action and releases it.
    void removeSlot(Element* element, size_t index);
    // The first action with the tag, or every one when `all`.
    void removeActionsByTag(int tag, Node* target, bool all);
    void removeAllFromElement(Element* element);
    // Drops null slots and empty targets once no walk is in progress.
    void compact();

    std::vector<std::unique_ptr<Element>> _elements;  // in order of the targets' first action
    std::unordered_map<const Node*, Element*> _byTarget;
    // Elements and map nodes for the next targets: made with the manager, then those of targets that
    // ran out of actions. A target given an action for a moment (a push, a fade) costs no allocation.
    std::vector<std::unique_ptr<Element>> _spareElements;
    std::vector<std::unordered_map<const Node*, Element*>::node_type> _spareNodes;
    std::vector<Node*> _releasedTargets;  // reused scratch list of compaction
    // Targets made ready with the manager: the first this many of the process cost no allocation, nor
    // do this many whose actions end in one update (a blast's particles).
    static constexpr size_t kSpareTargets = 64;
    // Room in a spare element's list: most targets run one action at a time.
    static constexpr size_t kSpareActionsPerTarget = 4;
    int _walkDepth = 0;  // > 0 while an update or a removal walks the lists
    bool _needsCompaction = false;
};

}  // namespace engine
