#pragma once
// A TMX map as Tiled 1.8 writes it (orthogonal, finite), read into tilesets, tile layers and object
// groups. Isometric, staggered, hexagonal and infinite maps are rejected: their object coordinates and
// chunked data need another conversion, and the game's stages are orthogonal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/formats/TMXLayerInfo.h"
#include "engine/formats/TMXObjectGroup.h"
#include "engine/formats/TMXTilesetInfo.h"

namespace engine {

class TMXMapInfo {
public:
    // Reading. `contentScaleFactor` (the director's, > 0) converts object pixels to points. Null and
    // exactly one logged "tmx: FILE: fault" line for a missing or malformed map (bad XML, unknown
    // encoding or compression, data of the wrong length, missing required attributes, bad object shapes,
    // an unknown tile-object alignment, an unreadable external tileset or template, a bound of
    // TMXLimits.h passed).
    static std::unique_ptr<TMXMapInfo> parse(const std::string& file, float contentScaleFactor);
    // `mapPath` is where the text came from: tilesets and templates resolve next to it.
    static std::unique_ptr<TMXMapInfo> parseFromMemory(const char* data, size_t size,
                                                       const std::string& mapPath, float contentScaleFactor);

    const std::string& getFileName() const { return _fileName; }  // as given to parse
    float getContentScaleFactor() const { return _contentScaleFactor; }

    const Size& getMapSize() const { return _mapSize; }                         // columns, rows
    const Size& getTileSize() const { return _tileSize; }                       // pixels
    const std::string& getRenderOrder() const { return _renderOrder; }          // drawing order only
    const std::string& getBackgroundColor() const { return _backgroundColor; }  // "#[aa]rrggbb" or empty

    // The ids Tiled would give the next layer and object: the file's nextlayerid and nextobjectid (1
    // when absent), moved on past those given to layers and objects written without ids, which are
    // numbered from them in file order as Tiled numbers them on load.
    int getNextLayerId() const { return _nextLayerId; }
    int getNextObjectId() const { return _nextObjectId; }

    const ValueMap& getProperties() const { return _properties; }
    // The map's property as text; Value::Null when it has none of that name.
    const Value& getProperty(const std::string& name) const;

    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }
    // The tileset with the largest firstGid <= gid (flags cleared); null for 0 or no such tileset. One
    // step for a gid below kTMXGidTableLimit.
    const TMXTilesetInfo* getTilesetForGID(uint32_t gid) const;

    // Tile layers in drawing order, those inside groups included.
    const std::vector<TMXLayerInfo>& getLayers() const { return _layers; }
    const TMXLayerInfo* getLayer(const std::string& name) const;

    // Object groups in file order, those inside groups included.
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return _objectGroups; }
    // The first group called `name`; null when there is none.
    const TMXObjectGroup* getObjectGroup(const std::string& name) const;

private:
    friend class TMXMapParser;
    TMXMapInfo() = default;
    // Fills the gid table for the tilesets read so far.
    void indexTilesets();

    std::string _fileName;
    float _contentScaleFactor = 1;
    Size _mapSize;
    Size _tileSize;
    std::string _renderOrder = "right-down";
    std::string _backgroundColor;
    int _nextLayerId = 1;
    int _nextObjectId = 1;
    ValueMap _properties;
    std::vector<TMXTilesetInfo> _tilesets;
    // Gid -> 1 + index of its tileset (0: none), for the gids below the last tileset's end.
    std::vector<uint16_t> _tilesetByGid;
    size_t _indexedTilesets = 0;
    std::vector<TMXLayerInfo> _layers;
    std::vector<TMXObjectGroup> _objectGroups;
};

}  // namespace engine
