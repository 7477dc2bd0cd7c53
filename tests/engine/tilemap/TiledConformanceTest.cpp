// Tiled itself as the oracle: every orthogonal example map that Tiled ships, the game's stage maps and
// the test fixtures' maps, read by our reader and compared field by field with Tiled's JSON export of
// the same file (tilesets embedded, templates detached). Our own maps are read a second time after
// Tiled has re-saved them, as a stage edited in Tiled would be.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JsonValue.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/LogCapture.h"
#include "support/Requirement.h"
#include "support/TempDir.h"
#include "support/TiledExport.h"

namespace fs = std::filesystem;

using engine::TMXLayerInfo;
using engine::TMXMapInfo;
using engine::TMXObjectGroup;
using engine::TMXTilesetInfo;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using tilemap_test::JsonValue;

namespace {

// Lets Tiled export a map to JSON, reads the same map with TMXMapInfo and walks both results side
// by side. Maps are first copied to a temporary folder, because exports and re-saves are written
// beside them. compareWithTiled drives the comparison: it parses the JSON, reads the map at
// kScale, flattens nested layer groups and passes tilesets, layers and objects to the compare
// functions by index. Both sides must therefore keep file order, and sizes are asserted equal
// before indexing. A failed ASSERT leaves only the helper it stands in, and the SCOPED_TRACE lines
// tell which map and element failed.
const char* const kTiledExamples = "/usr/share/doc/tiled/examples";
// A scale other than 1, so that every conversion to points shows.
constexpr float kScale = 2;
// Keys the reader supplies for every object; a custom property of the same name is shadowed.
const std::set<std::string> kObjectKeys = {"x", "y", "width", "height", "id", "name", "type", "rotation",
                                           "gid", "points", "polylinePoints", "ellipse", "point",
                                           "visible", "flippedHorizontally", "flippedVertically",
                                           "flippedDiagonally"};

// Binary mode keeps the bytes as they are on disk. A file that does not open gives an empty text,
// which isOrthogonalFiniteMap turns down and the JSON parser reports as an error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks only at the text of the opening map tag, without the reader under test, so a fault in the
// reader cannot change which maps it is expected to accept. A map without an "infinite" attribute
// counts as finite.
bool isOrthogonalFiniteMap(const fs::path& path) {
    const std::string text = readText(path);
    const size_t map = text.find("<map ");
    if (map == std::string::npos)
        return false;
    const std::string tag = text.substr(map, text.find('>', map) - map);
    return tag.find("orientation=\"orthogonal\"") != std::string::npos &&
           tag.find("infinite=\"1\"") == std::string::npos;
}

// Returns a finished list rather than visiting files on the fly, because compareOurMaps adds
// ".resaved.tmx" files to the same folder while it loops, and those would match as well. Sorting
// gives a fixed order, which directory iteration does not promise.
std::vector<fs::path> mapsUnder(const fs::path& folder) {
    std::vector<fs::path> maps;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tmx")
            maps.push_back(entry.path());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

// A tile layer's "data" in the JSON: numbers, or base64 of little-endian uint32 (zlib or gzip).
bool decodeJsonData(const JsonValue& layer, std::vector<uint32_t>& gids, std::string& error) {
    const JsonValue& data = layer["data"];
    gids.clear();
    // In array form each number is a whole cell value with its flip bits still set. A double holds
    // every 32-bit integer exactly, so the cast loses nothing.
    if (data.kind() == JsonValue::Kind::Array) {
        for (const JsonValue& gid : data.array())
            gids.push_back(static_cast<uint32_t>(gid.number()));
        return true;
    }
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : data.string()) {
        // Characters outside the alphabet, such as line breaks and the closing "=" padding, are
        // skipped. Padding needs no other care, since leftover bits short of a byte are never
        // written out.
        const size_t digit = alphabet.find(c);
        if (digit == std::string::npos)
            continue;
        // Each character adds 6 bits and a byte leaves once 8 are waiting. "AQ" is 0 then 16:
        // after 12 bits, shifting right by 4 gives byte 1, and 4 bits wait for the next character.
        // Older bits run off the top of `bits` harmlessly, as they have already been written.
        bits = bits << 6 | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    const std::string compression = layer.string("compression", "");
    // Without compression the decoded bytes are the cells themselves and go straight to the loop
    // at the end.
    if (!compression.empty()) {
        if (compression != "zlib" && compression != "gzip") {
            error = "Tiled wrote '" + compression + "' data, which this test does not unpack";
            return false;
        }
        z_stream stream{};
        // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header by
        // itself, so both formats share this path.
        if (inflateInit2(&stream, 15 + 32) != Z_OK) {
            error = "zlib does not start";
            return false;
        }
        std::string out;
        char buffer[65536];
        stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
        stream.avail_in = static_cast<uInt>(bytes.size());
        int status = Z_OK;
        // inflate returns Z_OK while there is more to do. Data that is cut short or damaged ends
        // the loop with another status, which the check after inflateEnd turns into an error.
        while (status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            status = inflate(&stream, Z_NO_FLUSH);
            // Only the filled part of the buffer is kept; avail_out says how much of it stayed
            // unused.
            out.append(buffer, sizeof buffer - stream.avail_out);
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            error = "Tiled's data does not inflate";
            return false;
        }
        bytes = out;
    }
    // Writing the bound as i + 3 avoids the wrap-around that size() - 3 would give on an empty
    // string. One to three bytes left at the end make no cell.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // Unsigned bytes keep values from 0x80 up from being sign-extended into the other bytes.
        // Bytes 09 00 00 C0 give 0xC0000009, which is gid 9 with two flip bits, whatever the byte
        // order of the machine.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        gids.push_back(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                       static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

// Pixels of the file as the reader takes them: whole ones, fractions dropped.
double whole(double pixels) {
    // Truncation goes toward zero, so 33.7 becomes 33 and -3.7 becomes -3; floor would differ on
    // negative positions.
    return std::trunc(pixels);
}

void expectNear(double ours, double tiled, const char* what) {
    // The tolerance grows with the value but never drops below 1e-4: 0.2 for 2000, 0.0001 for 0.5.
    // This leaves room for the reader's float values against the doubles of the JSON.
    EXPECT_NEAR(ours, tiled, 1e-4 * std::max(1.0, std::fabs(tiled))) << what;
}

// Tiled's typed properties against the reader's text. With `exact`, the reader holds no others.
void compareProperties(const JsonValue& owner, const ValueMap& ours, bool exact,
                       const std::set<std::string>& shadowed = {}) {
    // An owner without properties yields a null value whose array is empty, so the loop does
    // nothing and `exact` then demands that the reader has none either.
    const std::vector<JsonValue>& properties = owner["properties"].array();
    size_t compared = 0;
    for (const JsonValue& property : properties) {
        const std::string name = property.string("name", "");
        if (shadowed.count(name))
            continue;
        SCOPED_TRACE("property " + name);
        // Counted before the lookup, so a missing property also shows in the size check below.
        // Shadowed names are not counted.
        ++compared;
        auto found = ours.find(name);
        if (found == ours.end()) {
            ADD_FAILURE() << "missing";
            continue;
        }
        const std::string type = property.string("type", "string");
        const JsonValue& value = property["value"];
        // For a class property only the kind of value is checked; its members are not compared.
        if (type == "class") {
            EXPECT_EQ(found->second.getType(), Value::Type::MAP);
            continue;
        }
        const std::string text = found->second.asString();
        if (type == "bool") {
            EXPECT_EQ(text, value.boolean() ? "true" : "false");
        } else if (type == "int" || type == "object" || type == "float") {
            // Numbers are compared by value because the same number can be written in several
            // ways, such as "1.50" and 1.5.
            expectNear(std::strtod(text.c_str(), nullptr), value.number(), "value");
        } else {
            EXPECT_EQ(text, value.string());
        }
    }
    if (exact) {
        // Every counted property was looked up above, so equal sizes mean the reader added none of
        // its own.
        EXPECT_EQ(ours.size(), compared);
    }
}

// A layer of the JSON with what its enclosing groups add to it.
struct FlatLayer {
    // Points into the parsed JSON, which must outlive the flattened lists.
    const JsonValue* layer;
    double offsetX;
    double offsetY;
    double opacity;
    bool visible;
};

void flatten(const JsonValue& layers, const FlatLayer& parent, std::vector<FlatLayer>& tileLayers,
             std::vector<FlatLayer>& objectGroups, std::vector<int>& allIds) {
    for (const JsonValue& layer : layers.array()) {
        const FlatLayer flat{&layer, parent.offsetX + layer.number("offsetx", 0),
                             parent.offsetY + layer.number("offsety", 0),
                             parent.opacity * layer.number("opacity", 1),
                             parent.visible && layer.boolean("visible", true)};
        allIds.push_back(static_cast<int>(layer.number("id", 0)));
        const std::string type = layer.string("type", "");
        if (type == "tilelayer")
            tileLayers.push_back(flat);
        else if (type == "objectgroup")
            objectGroups.push_back(flat);
        else if (type == "group")
            flatten(layer["layers"], flat, tileLayers, objectGroups, allIds);
    }
}

// The values on the Tiled side already include the enclosing groups. Offsets are compared without
// dividing by kScale, so the reader must keep them in pixels.
void compareGroupState(const FlatLayer& tiled, const Vec2& offset, float opacity, bool visible) {
    expectNear(offset.x, tiled.offsetX, "offset x");
    expectNear(offset.y, tiled.offsetY, "offset y");
    expectNear(opacity, tiled.opacity, "opacity");
    EXPECT_EQ(visible, tiled.visible);
}

// Picks the tileset with the highest firstgid that is not above `gid`, whatever order the tilesets
// stand in: with firstgids 1, 3 and 9, gid 8 belongs to the one at 3. Returns null when none
// starts low enough. Flip bits must be cleared first, or the huge number would always pick the
// last range.
const JsonValue* tilesetForGid(const JsonValue& map, uint32_t gid) {
    const JsonValue* best = nullptr;
    for (const JsonValue& tileset : map["tilesets"].array()) {
        if (tileset.number("firstgid", 0) <= gid && (!best || tileset.number("firstgid", 0) > best->number("firstgid", 0)))
            best = &tileset;
    }
    return best;
}

void compareObject(const JsonValue& map, const JsonValue& tiled, const ValueMap& ours) {
    SCOPED_TRACE("object " + std::to_string(static_cast<int>(tiled.number("id", 0))) + " '" +
                 tiled.string("name", "") + "'");
    // A missing key gives a default Value instead of the exception that at() would throw, so an
    // object without a gid can be compared with 0 like any other.
    auto field = [&](const char* key) {
        auto it = ours.find(key);
        return it == ours.end() ? Value() : it->second;
    };
    EXPECT_EQ(field("id").asInt(), static_cast<int>(tiled.number("id", 0)));
    EXPECT_EQ(field("name").asString(), tiled.string("name", ""));
    EXPECT_EQ(field("type").asString(), tiled.string("type", ""));
    // The reader may leave "visible" out, which means the object is visible.
    EXPECT_EQ(ours.count("visible") == 0 || field("visible").asBool(), tiled.boolean("visible", true));
    expectNear(field("rotation").asDouble(), tiled.number("rotation", 0), "rotation");
    EXPECT_EQ(ours.count("ellipse") != 0, tiled.boolean("ellipse", false));
    EXPECT_EQ(ours.count("point") != 0, tiled.boolean("point", false));

    const auto rawGid = static_cast<uint32_t>(tiled.number("gid", 0));
    // The JSON keeps the flips in the gid, while the reader splits them into a plain gid and
    // separate keys. Each of those keys must be present exactly when its bit is set.
    const uint32_t gid = rawGid & ~engine::kTMXFlagsMask;
    EXPECT_EQ(static_cast<uint32_t>(field("gid").asInt()), gid);
    EXPECT_EQ(ours.count("flippedHorizontally") != 0, (rawGid & engine::kTMXFlippedHorizontally) != 0);
    EXPECT_EQ(ours.count("flippedVertically") != 0, (rawGid & engine::kTMXFlippedVertically) != 0);
    EXPECT_EQ(ours.count("flippedDiagonally") != 0, (rawGid & engine::kTMXFlippedDiagonally) != 0);
    // The anchor is the fraction of the object's box, measured from its top left, at which its
    // position lies. Objects without a tile keep (0, 0), the top left itself.
    Vec2 anchor(0, 0);
    if (gid != 0) {
        const JsonValue* tileset = tilesetForGid(map, gid);
        ASSERT_NE(tileset, nullptr);
        ASSERT_TRUE(TMXTilesetInfo::objectAnchor(tileset->string("objectalignment", "unspecified"), anchor));
    }
    // Tiled measures y downward from the top and the reader upward from the bottom, so the map's
    // pixel height is needed to turn one into the other.
    const double mapHeight = map.number("height", 0) * map.number("tileheight", 0);
    // Fractions are dropped before the division by the scale, not after: 33.7 becomes 33 and then
    // 16.5 at scale 2.
    const double x = whole(tiled.number("x", 0));
    const double y = whole(tiled.number("y", 0));
    const double width = whole(tiled.number("width", 0));
    const double height = whole(tiled.number("height", 0));
    expectNear(field("width").asDouble(), width / kScale, "width");
    expectNear(field("height").asDouble(), height / kScale, "height");
    expectNear(field("x").asDouble(), (x - anchor.x * width) / kScale, "x");
    // Gives the lower edge of the object. On a map 128 px high, a 32 px tile centred at y = 64 has
    // anchor 0.5, so 128 - 64 - 16 = 48 pixels, or 24 points at scale 2.
    expectNear(field("y").asDouble(), (mapHeight - y - (1 - anchor.y) * height) / kScale, "y");

    for (const char* shape : {"polygon", "polyline"}) {
        const char* key = std::string(shape) == "polygon" ? "points" : "polylinePoints";
        EXPECT_EQ(ours.count(key) != 0, tiled.has(shape)) << shape;
        // Goes on only when both sides have the shape. If just one has it, the check above has
        // already failed and ours.at(key) could throw.
        if (!tiled.has(shape) || !ours.count(key))
            continue;
        const std::vector<JsonValue>& points = tiled[shape].array();
        const ValueVector& ourPoints = ours.at(key).asValueVector();
        ASSERT_EQ(ourPoints.size(), points.size()) << shape;
        for (size_t i = 0; i < points.size(); ++i) {
            // Points stay in whole pixels with y downward; unlike the object's position they are
            // neither scaled nor flipped.
            EXPECT_EQ(ourPoints[i].asValueMap().at("x").asInt(), whole(points[i].number("x", 0))) << i;
            EXPECT_EQ(ourPoints[i].asValueMap().at("y").asInt(), whole(points[i].number("y", 0))) << i;
        }
    }
    // Not exact, because the same map also holds the fields the reader supplies itself.
    compareProperties(tiled, ours, false, kObjectKeys);
}

// Tileset measures are compared exactly and without kScale: they are whole pixels of the image,
// which the scale must leave alone.
void compareTileset(const JsonValue& tiled, const TMXTilesetInfo& ours, const fs::path& jsonFolder) {
    SCOPED_TRACE("tileset '" + tiled.string("name", "") + "'");
    EXPECT_EQ(ours.name, tiled.string("name", ""));
    EXPECT_EQ(ours.firstGid, static_cast<uint32_t>(tiled.number("firstgid", 0)));
    EXPECT_EQ(ours.tileSize.width, tiled.number("tilewidth", 0));
    EXPECT_EQ(ours.tileSize.height, tiled.number("tileheight", 0));
    EXPECT_EQ(ours.columns, tiled.number("columns", 0));
    EXPECT_EQ(ours.tileCount, tiled.number("tilecount", 0));
    EXPECT_EQ(ours.margin, tiled.number("margin", 0));
    EXPECT_EQ(ours.spacing, tiled.number("spacing", 0));
    EXPECT_EQ(ours.objectAlignment, tiled.string("objectalignment", "unspecified"));
    // A tileset without a tile offset gives a null value here, whose lookups fall back to 0.
    EXPECT_EQ(ours.tileOffset.x, tiled["tileoffset"].number("x", 0));
    EXPECT_EQ(ours.tileOffset.y, tiled["tileoffset"].number("y", 0));
    EXPECT_EQ(ours.imageSize.width, tiled.number("imagewidth", 0));
    EXPECT_EQ(ours.imageSize.height, tiled.number("imageheight", 0));
    if (tiled.has("image")) {
        // The JSON names the image relative to its own folder. Both paths are normalized so that
        // parts such as "../" do not make equal paths look different.
        EXPECT_EQ(fs::path(ours.imagePath).lexically_normal(),
                  (jsonFolder / tiled.string("image", "")).lexically_normal());
    } else {
        EXPECT_EQ(ours.imagePath, "");
    }
    compareProperties(tiled, ours.properties, true);
    size_t tilesWithProperties = 0;
    for (const JsonValue& tile : tiled["tiles"].array()) {
        // Tiled may list a tile for other reasons than properties. Such tiles are skipped, and the
        // count at the end makes sure the reader holds no entry for them.
        if (tile["properties"].array().empty())
            continue;
        ++tilesWithProperties;
        const auto id = static_cast<uint32_t>(tile.number("id", 0));
        SCOPED_TRACE("tile " + std::to_string(id));
        auto found = ours.tileProperties.find(id);
        ASSERT_NE(found, ours.tileProperties.end());
        compareProperties(tile, found->second, true);
    }
    EXPECT_EQ(ours.tileProperties.size(), tilesWithProperties);
}

// Our reading of the map at `tmx` against Tiled's JSON export at `json`.
void compareWithTiled(const fs::path& tmx, const fs::path& json) {
    SCOPED_TRACE(tmx.string());
    std::string error;
    const JsonValue map = JsonValue::parse(readText(json), error);
    // Nothing can be compared without the export, so a parse error ends this map here with its
    // reason.
    ASSERT_TRUE(error.empty()) << json << ": " << error;

    wexolo_test::LogCapture log;
    std::unique_ptr<TMXMapInfo> ours = TMXMapInfo::parse(tmx.string(), kScale);
    ASSERT_NE(ours, nullptr) << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_TRUE(log.errors().empty());

    EXPECT_EQ(map.string("orientation", ""), "orthogonal");
    EXPECT_EQ(ours->getMapSize().width, map.number("width", 0));
    EXPECT_EQ(ours->getMapSize().height, map.number("height", 0));
    EXPECT_EQ(ours->getTileSize().width, map.number("tilewidth", 0));
    EXPECT_EQ(ours->getTileSize().height, map.number("tileheight", 0));
    EXPECT_EQ(ours->getRenderOrder(), map.string("renderorder", "right-down"));
    EXPECT_EQ(ours->getNextLayerId(), map.number("nextlayerid", 0));
    EXPECT_EQ(ours->getNextObjectId(), map.number("nextobjectid", 0));
    compareProperties(map, ours->getProperties(), true);

    const std::vector<JsonValue>& tilesets = map["tilesets"].array();
    // The loop below indexes both lists, so a difference in length has to stop the comparison
    // first.
    ASSERT_EQ(ours->getTilesets().size(), tilesets.size());
    for (size_t i = 0; i < tilesets.size(); ++i)
        compareTileset(tilesets[i], ours->getTilesets()[i], json.parent_path());

    std::vector<FlatLayer> tileLayers;
    std::vector<FlatLayer> objectGroups;
    std::vector<int> layerIds;
    // The root stands for the map itself: offset 0, opacity 1 and visible change nothing in the
    // layers below it. Its null layer pointer is never read.
    flatten(map["layers"], FlatLayer{nullptr, 0, 0, 1, true}, tileLayers, objectGroups, layerIds);
    ASSERT_EQ(ours->getLayers().size(), tileLayers.size());
    for (size_t i = 0; i < tileLayers.size(); ++i) {
        const JsonValue& tiled = *tileLayers[i].layer;
        const TMXLayerInfo& layer = ours->getLayers()[i];
        SCOPED_TRACE("layer '" + tiled.string("name", "") + "'");
        EXPECT_EQ(layer.name, tiled.string("name", ""));
        EXPECT_EQ(layer.id, tiled.number("id", 0));
        EXPECT_EQ(layer.width, tiled.number("width", 0));
        EXPECT_EQ(layer.height, tiled.number("height", 0));
        compareGroupState(tileLayers[i], layer.offset, layer.opacity, layer.visible);
        compareProperties(tiled, layer.properties, true);
        std::vector<uint32_t> gids;
        ASSERT_TRUE(decodeJsonData(tiled, gids, error)) << error;
        ASSERT_EQ(layer.gids.size(), gids.size());
        size_t differing = 0;
        // The reader keeps flip bits apart from gids, and its flags are empty when the layer has
        // no flips. Joining the two restores Tiled's cell value: 9 | 0xC0000000 = 3221225481.
        // Differences are counted so that a bad layer gives one failure rather than one for each
        // cell.
        for (size_t cell = 0; cell < gids.size(); ++cell)
            differing += (layer.gids[cell] | (layer.flags.empty() ? 0 : layer.flags[cell])) != gids[cell];
        EXPECT_EQ(differing, 0u) << "cells whose gid or flags differ";
    }

    ASSERT_EQ(ours->getObjectGroups().size(), objectGroups.size());
    for (size_t i = 0; i < objectGroups.size(); ++i) {
        const JsonValue& tiled = *objectGroups[i].layer;
        const TMXObjectGroup& group = ours->getObjectGroups()[i];
        SCOPED_TRACE("object group '" + tiled.string("name", "") + "'");
        EXPECT_EQ(group.getGroupName(), tiled.string("name", ""));
        EXPECT_EQ(group.getId(), tiled.number("id", 0));
        compareGroupState(objectGroups[i], group.getPositionOffset(), group.getOpacity(), group.isVisible());
        compareProperties(tiled, group.getProperties(), true);
        const std::vector<JsonValue>& objects = tiled["objects"].array();
        ASSERT_EQ(group.getObjects().size(), objects.size());
        // Objects are paired by position, so the reader must keep them in Tiled's order;
        // compareObject then checks that the ids agree.
        for (size_t k = 0; k < objects.size(); ++k)
            compareObject(map, objects[k], group.getObjects()[k].asValueMap());
    }
}

class TiledConformanceTest : public testing::Test {
protected:
    // An empty program path means Tiled was not found, and without it there is nothing to compare
    // with.
    void SetUp() override {
        if (wexolo_test::tiledProgram().empty())
            WEXOLO_SKIP_WITHOUT("Tiled (apt-get install tiled): the comparison with it is skipped");
    }

    // Tiled's JSON export of `tmx`, written beside it.
    static bool exportJson(const fs::path& tmx, fs::path& json, std::string& error) {
        // "a.tmx" becomes "a.tiled.json" in the same folder, which compareTileset relies on when
        // it resolves image paths against the JSON's folder.
        json = tmx;
        json.replace_extension(".tiled.json");
        // Embedding puts external tilesets into the JSON, where compareTileset looks for their
        // fields; detaching writes a template's values into the objects that use it.
        return wexolo_test::tiledExport("json", tmx.string(), json.string(),
                                        {"--embed-tilesets", "--detach-templates"}, error);
    }

    // Each of our maps in a copy of `folder`, as it is and as Tiled re-saves it.
    void compareOurMaps(const std::string& folder) {
        wexolo_test::TempDir dir;
        std::string error;
        ASSERT_TRUE(wexolo_test::copyTreeUnpacked(folder, dir.path(), error)) << error;
        const std::vector<fs::path> maps = mapsUnder(dir.path());
        // Without this check a folder with no maps would pass with nothing compared.
        ASSERT_FALSE(maps.empty()) << "no maps under " << folder;
        for (const fs::path& tmx : maps) {
            fs::path json;
            ASSERT_TRUE(exportJson(tmx, json, error)) << error;
            compareWithTiled(tmx, json);
            fs::path resaved = tmx;
            resaved.replace_extension(".resaved.tmx");
            ASSERT_TRUE(wexolo_test::tiledExport("tmx", tmx.string(), resaved.string(), {}, error)) << error;
            // The re-saved map is held against the export of the first one, so a value that
            // changes between the two readings shows as a difference.
            compareWithTiled(resaved, json);
        }
    }
};

TEST_F(TiledConformanceTest, TiledsOwnOrthogonalExamplesReadAsTiledShowsThem) {
    if (!fs::is_directory(kTiledExamples))
        WEXOLO_SKIP_WITHOUT(std::string(kTiledExamples) + ", Tiled's examples");
    wexolo_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(wexolo_test::copyTreeUnpacked(kTiledExamples, dir.path(), error)) << error;
    size_t orthogonal = 0;
    for (const fs::path& tmx : mapsUnder(dir.path())) {
        if (!isOrthogonalFiniteMap(tmx)) {
            // The others are refused with one clear line, not misread.
            wexolo_test::LogCapture log;
            EXPECT_EQ(TMXMapInfo::parse(tmx.string(), kScale), nullptr) << tmx;
            EXPECT_EQ(log.errors().size(), 1u) << tmx;
            continue;
        }
        // Only maps that go on to be compared are counted, so the check at the end also fails if
        // the filter turns too many away.
        ++orthogonal;
        fs::path json;
        ASSERT_TRUE(exportJson(tmx, json, error)) << error;
        compareWithTiled(tmx, json);
    }
    // Debian's package ships seventeen; far fewer means the examples were not found as expected.
    EXPECT_GE(orthogonal, 10u);
}

TEST_F(TiledConformanceTest, TheStageMapsReadAsTiledShowsThemAndSurviveItsResave) {
    // The whole folder is copied, not just its maps, because maps refer to tilesets and images by
    // relative path.
    compareOurMaps(std::string(WEXOLO_RESOURCES_DIR) + "/data");
}

TEST_F(TiledConformanceTest, TheFixtureMapsReadAsTiledShowsThemAndSurviveItsResave) {
    compareOurMaps(WEXOLO_FIXTURES_DIR);
}

}  // namespace
