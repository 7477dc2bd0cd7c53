#pragma once
// A TMX map as a scene-graph node: the map's sizes, properties, tile layers and object groups, read at
// the director's content scale factor. Tile layers are kept as data and not drawn: the node draws
// nothing, its content size is the map's size in points.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/formats/TMXMapInfo.h"
#include "engine/scene/Node.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    // Null when the map is missing or malformed (the reader logs one "tmx: FILE: fault" line).
    static TMXTiledMap* create(const std::string& tmxFile);
    bool initWithTMXFile(const std::string& tmxFile);
    ~TMXTiledMap() override;

    // Columns and rows.
    const Size& getMapSize() const;
    // Pixels of the file; the map is getMapSize() x getTileSize() / content scale factor points.
    const Size& getTileSize() const;

    const ValueMap& getProperties() const;
    // The map's property as text; Value::Null when it has none of that name.
    const Value& getProperty(const std::string& name) const;

    // In file order (groups nested in group layers included). Objects are in points, y up (see
    // TMXObjectGroup.h for their keys).
    const std::vector<TMXObjectGroup>& getObjectGroups() const;
    // The first group called `name`; null when there is none.
    const TMXObjectGroup* getObjectGroup(const std::string& name) const;

    // Tile layers in drawing order, as data.
    const std::vector<TMXLayerInfo>& getLayers() const;
    // Everything the reader found: tilesets, layers, the file name.
    const TMXMapInfo& getMapInfo() const { return *_mapInfo; }

protected:
    TMXTiledMap() = default;

private:
    std::unique_ptr<TMXMapInfo> _mapInfo;  // set by a successful init
};

}  // namespace engine
