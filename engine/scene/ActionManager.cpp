/*
 * Runs actions on nodes: each target with actions has one element, which lists its actions and
 * holds one reference on the node. An added action is retained and started at once, stepped by the
 * frame update, and stopped and released when it is done or removed. Stopping or stepping an
 * action can call back into the manager, so a removal just nulls the slot and sets a flag. The
 * lists shrink in compact(), which does nothing while the walk depth is above zero. Emptied
 * elements and map nodes go to spare lists and are used again by later targets.
 */
#include "engine/scene/internal/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Reserves the lists and builds the spares up front, so that adding actions to the first
// kSpareTargets targets needs no new element or map node.
ActionManager::ActionManager() {
    _elements.reserve(kSpareTargets);
    _byTarget.reserve(kSpareTargets);
    _spareElements.reserve(kSpareTargets);
    _spareNodes.reserve(kSpareTargets);
    _releasedTargets.reserve(kSpareTargets);
    for (size_t i = 0; i < kSpareTargets; ++i) {
        _spareElements.push_back(std::make_unique<Element>());
        _spareElements.back()->actions.reserve(kSpareActionsPerTarget);
        // Emplacing and extracting at once yields a detached map node and leaves the map empty, so
        // the same null key works in every round.
        _spareNodes.push_back(_byTarget.extract(_byTarget.emplace(nullptr, nullptr).first));
    }
}

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// `paused` counts just when the target gets a new element; a target already known keeps its
// present state. An element emptied during a walk is still in the map until compaction, so it is
// found here and filled again.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    const bool hasAction = ENGINE_VERIFY(action != nullptr, "null action");
    const bool hasTarget = ENGINE_VERIFY(target != nullptr, "null target");
    if (!hasAction || !hasTarget)
        return;
    Element* element = findElement(target);
    if (!element) {
        if (_spareElements.empty()) {
            _elements.push_back(std::make_unique<Element>());
        } else {
            _elements.push_back(std::move(_spareElements.back()));
            _spareElements.pop_back();
        }
        element = _elements.back().get();
        // A spare element still carries the paused flag of its last target, so both fields are set
        // here.
        element->target = target;
        element->paused = paused;
        // One reference per element, not per action; compact() gives it back when the element has
        // emptied.
        target->retain();
        if (_spareNodes.empty()) {
            _byTarget.emplace(target, element);
        } else {
            auto node = std::move(_spareNodes.back());
            _spareNodes.pop_back();
            node.key() = target;
            node.mapped() = element;
            _byTarget.insert(std::move(node));
        }
    } else if (std::find(element->actions.begin(), element->actions.end(), action) !=
               element->actions.end()) {
        ENGINE_ASSERT(false, "the action is already running on this target");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    // The action is listed and retained before it starts, so a start that looks it up or removes
    // it finds it in place.
    action->startWithTarget(target);
}

// Callers raise _walkDepth first, because stop() and release() may re-enter the manager and a
// compaction would shift the slots. The slot is nulled before stop(), so a nested removal no
// longer finds the action and cannot release it twice.
void ActionManager::removeSlot(Element* element, size_t index) {
    Action* action = element->actions[index];
    element->actions[index] = nullptr;
    _needsCompaction = true;
    action->stop();
    action->release();
}

void ActionManager::removeAllFromElement(Element* element) {
    ++_walkDepth;
    // The size is read again on each pass, so actions added by a stop() are removed too.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i])
            removeSlot(element, i);
    }
    --_walkDepth;
}

void ActionManager::removeAllActions() {
    ++_walkDepth;
    for (size_t e = 0; e < _elements.size(); ++e)
        removeAllFromElement(_elements[e].get());
    --_walkDepth;
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = findElement(target);
    if (!element)
        return;
    removeAllFromElement(element);
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    // stop() clears the target but leaves the original one, which is also the node whose element
    // addAction() filled.
    Element* element = findElement(action->getOriginalTarget());
    if (!element)
        return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end())
        return;
    ++_walkDepth;
    removeSlot(element, static_cast<size_t>(it - element->actions.begin()));
    --_walkDepth;
    compact();
}

// Removes the first match in the order of adding; later actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    removeActionsByTag(tag, target, true);
}

void ActionManager::removeActionsByTag(int tag, Node* target, bool all) {
    ENGINE_ASSERT(tag != Action::INVALID_TAG, "invalid tag");
    Element* element = findElement(target);
    if (!element)
        return;
    ++_walkDepth;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeSlot(element, i);
            if (!all)
                break;
        }
    }
    --_walkDepth;
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    ENGINE_ASSERT(tag != Action::INVALID_TAG, "invalid tag");
    const Element* element = findElement(target);
    if (!element)
        return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    if (!element)
        return 0;
    // Slots nulled during a walk stay in the list until compaction and must not be counted.
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target))
        element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target))
        element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = findElement(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // An action may end the director (and with it this manager) from inside its step.
    retain();
    ++_walkDepth;
    // Both counts are taken before stepping, so targets and actions added by a step wait for the
    // next update. Indexes stay valid because nothing is compacted meanwhile: if the first of A,
    // B, C removes B, C is still at index 2.
    const size_t elementCount = _elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e].get();
        const size_t actionCount = element->actions.size();
        // The paused flag is tested before each action, so a step that pauses its own target holds
        // back the actions after it.
        for (size_t i = 0; i < actionCount && !element->paused; ++i) {
            Action* action = element->actions[i];
            if (!action)
                continue;
            // Kept alive through its own step even if the step removes it.
            action->retain();
            action->step(dt);
            // The slot is compared again because the step may have removed the action, and a
            // second removal would dereference the null slot.
            if (element->actions[i] == action && action->isDone())
                removeSlot(element, i);
            action->release();
        }
    }
    --_walkDepth;
    compact();
    release();
}

void ActionManager::compact() {
    if (_walkDepth > 0)
        return;
    while (_needsCompaction) {
        // Cleared before the work, so a removal made while the targets are released sets it again
        // and the loop takes another round.
        _needsCompaction = false;
        for (auto& element : _elements) {
            auto& actions = element->actions;
            actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
            if (actions.empty()) {
                _spareNodes.push_back(_byTarget.extract(element->target));
                _releasedTargets.push_back(element->target);
                element->target = nullptr;
                // Moving the pointer out leaves a null entry in _elements, which the erase after
                // the loop drops.
                _spareElements.push_back(std::move(element));
            }
        }
        _elements.erase(std::remove(_elements.begin(), _elements.end(), nullptr), _elements.end());
        // Releasing a target can destroy it and its subtree, which may call back into the manager;
        // the lists are consistent by now, and further removals only mark a new compaction.
        ++_walkDepth;
        for (size_t i = 0; i < _releasedTargets.size(); ++i)
            _releasedTargets[i]->release();
        _releasedTargets.clear();
        --_walkDepth;
    }
}

}  // namespace engine
