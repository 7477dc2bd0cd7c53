/*
 * Finds a group's properties by key and its objects by a linear scan over their "name" text; an
 * object without that key never matches, not even an empty `name`.
 */
#include "engine/formats/TMXObjectGroup.h"

namespace engine {

const Value& TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value::Null : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == name)
            return map;
    }
    return {};
}

}  // namespace engine
