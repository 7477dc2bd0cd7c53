#pragma once
// One object group of a TMX map: its name, its properties and its objects, each object a ValueMap.
//
// Keys of every object:
//   "x", "y"            float: the lower-left corner in points, from the map's lower-left corner, y up:
//                       x / f and (map height in pixels - y - height) / f, f = content scale factor, with the
//                       file's x, y, width, height taken as whole pixels (fractions dropped). A tile
//                       object's file (x, y) is the point of its box that its tileset's objectalignment
//                       names, bottom-left by default: (x - ax * width) / f and
//                       (map height - y - (1 - ay) * height) / f, (ax, ay) = TMXTilesetInfo::objectAnchor.
//   "width", "height"   float: size in points (whole pixels / f); 0 when not written (points, polylines)
//   "id"                int: as written, or numbered from the map's nextobjectid as Tiled does on load
// Present when the file has them:
//   "name", "type"      text ("type" also from Tiled 1.9's "class")
//   "rotation"          float, degrees clockwise on screen, about the file's (x, y)
//   "gid"               int, tile objects, flags cleared
//   "flippedHorizontally", "flippedVertically", "flippedDiagonally"
//                       bool true for a tile object whose gid sets that flag
//   "polylinePoints"    polylines: ValueVector of ValueMap {"x", "y"} as int file pixels relative to the
//   "points"            polygons:  object's file position, y down (the file's own convention)
//   "ellipse", "point"  bool true for those shapes
//   "visible"           bool false for a hidden object (absent = visible)
// Custom properties under their own names as text, whatever their declared type (bool "true"/"false",
// colour "#aarrggbb" as written); a class property is a ValueMap of its members. The keys above win a
// clash with a custom property of the same name.

#include <string>

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

namespace engine {

class TMXObjectGroup {
public:
    const std::string& getGroupName() const { return _groupName; }
    int getId() const { return _id; }  // as written, or numbered as Tiled numbers layers on load

    const ValueMap& getProperties() const { return _properties; }
    // The group's property as text; Value::Null when it has none of that name.
    const Value& getProperty(const std::string& name) const;

    // In file order.
    const ValueVector& getObjects() const { return _objects; }
    // A copy of the first object whose "name" is `name`; an empty map when none is.
    ValueMap getObject(const std::string& name) const;

    bool isVisible() const { return _visible; }
    float getOpacity() const { return _opacity; }
    // Pixels, x right, y down, including the enclosing groups' offsets; not applied to the objects.
    const Vec2& getPositionOffset() const { return _positionOffset; }

    // Filled by the map reader.
    void setGroupName(const std::string& name) { _groupName = name; }
    void setId(int id) { _id = id; }
    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    void setObjects(ValueVector objects) { _objects = std::move(objects); }
    void setVisible(bool visible) { _visible = visible; }
    void setOpacity(float opacity) { _opacity = opacity; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }

private:
    std::string _groupName;
    int _id = 0;
    ValueMap _properties;
    ValueVector _objects;
    bool _visible = true;
    float _opacity = 1;
    Vec2 _positionOffset;
};

}  // namespace engine
