/*
 * Builds an event of kind CUSTOM that carries its name.
 */
#include "engine/core/internal/EventCustom.h"

namespace engine {

EventCustom::EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

}  // namespace engine
