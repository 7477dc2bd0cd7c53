/*
 * Parses a map file into a TMXMapInfo owned by the node and answers every query from it. The
 * getters dereference that data unchecked, so they need a successful initWithTMXFile() first,
 * which create() ensures by deleting a map that fails.
 */
#include "engine/scene/TMXTiledMap.h"

#include "engine/render/Texture2D.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap::~TMXTiledMap() = default;

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init())
        return false;
    const float scale = Texture2D::getContentScaleFactor();
    std::unique_ptr<TMXMapInfo> info = TMXMapInfo::parse(tmxFile, scale);
    if (!info)
        return false;
    // Replaced only after a successful parse, so a failed one leaves the earlier data in place.
    _mapInfo = std::move(info);
    const Size& tiles = _mapInfo->getMapSize();
    const Size& tile = _mapInfo->getTileSize();
    // Tile sizes are in file pixels, hence the division: 20 x 15 tiles of 32 x 32 pixels at scale
    // 2 make 320 x 240 points.
    setContentSize(Size(tiles.width * tile.width / scale, tiles.height * tile.height / scale));
    return true;
}

const Size& TMXTiledMap::getMapSize() const {
    return _mapInfo->getMapSize();
}

const Size& TMXTiledMap::getTileSize() const {
    return _mapInfo->getTileSize();
}

const ValueMap& TMXTiledMap::getProperties() const {
    return _mapInfo->getProperties();
}

const Value& TMXTiledMap::getProperty(const std::string& name) const {
    return _mapInfo->getProperty(name);
}

const std::vector<TMXObjectGroup>& TMXTiledMap::getObjectGroups() const {
    return _mapInfo->getObjectGroups();
}

const TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    return _mapInfo->getObjectGroup(name);
}

const std::vector<TMXLayerInfo>& TMXTiledMap::getLayers() const {
    return _mapInfo->getLayers();
}

}  // namespace engine
