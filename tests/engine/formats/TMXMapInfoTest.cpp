/*
 * Checks that TMX maps become layers, tilesets and object groups with coordinates in points from
 * the lower left corner, and that a faulty map gives null with one error. Three fixture files
 * describe the same stage in different ways and are held to the same expectations. Other maps are
 * built as text: mapText supplies a fixed 2 x 2 map with one tileset, while layer, objects and
 * gids make the parts placed in it. Many of the expected numbers follow from those fixed sizes, so
 * changing the frame changes the tables too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/TempDir.h"

using engine::kTMXFlippedDiagonally;
using engine::kTMXFlippedHorizontally;
using engine::kTMXFlippedVertically;
using engine::kTMXRotatedHexagonal120;
using engine::Rect;
using engine::Size;
using engine::TMXMapInfo;
using engine::TMXObjectGroup;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

using formats_test::base64Encode;
using formats_test::compressed;

namespace {

// Ends with a slash, so file names are appended to it directly.
const std::string kTmxDir = wexolo_test::fixturePath("formats/tmx/");
// The same stage three times; the last has its second tileset inside the map, where the others
// refer to props.tsx.
const char* const kStageFiles[] = {"stage.tmx", "stage_resaved.tmx", "stage_resaved_embedded.tmx"};

// Builds shape points in the form the reader gives them: a vector of maps with x and y as whole
// numbers.
Value points(std::initializer_list<std::pair<int, int>> list) {
    ValueVector vector;
    for (const auto& p : list)
        vector.emplace_back(ValueMap{{"x", Value(p.first)}, {"y", Value(p.second)}});
    return Value(vector);
}

// x, y, width, height as the reader supplies them, in points.
ValueMap placed(int id, float x, float y, float width, float height, ValueMap extra = {}) {
    // extra is a copy, and its five placement keys are set last, so they replace entries of the
    // same name. That mirrors the reader, whose own keys win over custom properties.
    extra["id"] = Value(id);
    extra["x"] = Value(x);
    extra["y"] = Value(y);
    extra["width"] = Value(width);
    extra["height"] = Value(height);
    return extra;
}

// The objects are compared as whole maps, in file order, so a key the reader adds or drops fails
// the test as surely as a wrong value.
struct GroupCase {
    const char* name;
    std::vector<ValueMap> objects;
};

// The fixture's objects with content scale 1; the map is 8 rows of 32 pixels = 256 high.
std::vector<GroupCase> expectedGroups() {
    // The file measures y downward to an object's top, so a lower left y is 256 - top - height:
    // the start point with top 160 and height 32 lands at 64. Points, polylines and polygons have
    // no height, which leaves 256 - top.
    return {
        {"start_point", {placed(1, 64, 256 - 160 - 32, 32, 32)}},
        {"ball",
         {placed(2, 96, 256 - 96 - 32, 32, 32, {{"name", Value("ball")}}),
          placed(3, 200, 256 - 100, 0, 0, {{"name", Value("spot")}, {"point", Value(true)}}),
          // Name, type, size and property come from ball.tx.
          placed(4, 128, 256 - 64 - 32, 32, 32,
                 {{"name", Value("ball")}, {"type", Value("ball")}, {"weight", Value("1.5")}})}},
        {"main_shape",
         {placed(5, 16, 256 - 16, 0, 0,
                 {{"polylinePoints", points({{0, 0}, {288, 0}, {288, 224}, {0, 224}, {0, 0}})}})}},
        {"ng_shape",
         {placed(6, 100, 256 - 100, 0, 0, {{"points", points({{0, 0}, {40, 0}, {40, 30}, {-10, 30}})}})}},
        {"goal_area",
         {placed(7, 224, 256 - 32 - 48, 64, 48,
                 {{"name", Value("goal_area")},
                  {"type", Value("goal")},
                  {"color", Value("#ff00ff00")},
                  {"no_image", Value("false")},
                  {"note", Value("first line\nsecond line")},
                  {"scale", Value("0.5")},
                  {"sound", Value("sounds/goal.mp3")},
                  {"target", Value("5")},
                  {"zorder", Value("3")}}),
          placed(8, 240, 256 - 40 - 10, 20, 10,
                 {{"name", Value("goal_image")}, {"no_image", Value("true")}, {"ellipse", Value(true)}})}},
        {"decor_objects",
         // A tile object's y is its bottom edge.
         {placed(9, 160, 256 - 128, 32, 32, {{"gid", Value(9)}}),
          placed(10, 10, 256 - 20 - 40, 30, 40, {{"name", Value("tilted")}, {"rotation", Value(45.0f)}})}},
    };
}

// A failed ASSERT returns from this function only, so the caller still goes on to its next file.
void expectGroups(const TMXMapInfo& map) {
    const std::vector<GroupCase> expected = expectedGroups();
    // Equal counts are required before the loop, which indexes the reader's groups with the
    // expected size.
    ASSERT_EQ(map.getObjectGroups().size(), expected.size());
    for (size_t g = 0; g < expected.size(); ++g) {
        const TMXObjectGroup& group = map.getObjectGroups()[g];
        SCOPED_TRACE(expected[g].name);
        EXPECT_EQ(group.getGroupName(), expected[g].name);
        ASSERT_EQ(group.getObjects().size(), expected[g].objects.size());
        for (size_t o = 0; o < expected[g].objects.size(); ++o) {
            SCOPED_TRACE(o);
            EXPECT_EQ(group.getObjects()[o].asValueMap(), expected[g].objects[o]);
        }
    }
}

// The order of groups and of the objects in them is part of the contract, and saving the map again
// must not change what is read.
TEST(TMXMapInfo, ReadsObjectGroupsInFileOrderFromTiledAndItsResaves) {
    wexolo_test::LogCapture log;
    for (const char* file : kStageFiles) {
        SCOPED_TRACE(file);
        // With content scale 1 a point equals a pixel, so the expected values can be written in
        // file pixels.
        std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parse(kTmxDir + file, 1);
        ASSERT_NE(map, nullptr);
        expectGroups(*map);
    }
    EXPECT_TRUE(log.errors().empty());
}

// Each kind of lookup reports a missing name in its own way: a property is a null Value, an object
// is an empty map, and a group is a null pointer.
TEST(TMXMapInfo, GroupAndMapAccessors) {
    std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parse(kTmxDir + "stage.tmx", 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getFileName(), kTmxDir + "stage.tmx");
    EXPECT_EQ(map->getMapSize(), Size(10, 8));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_EQ(map->getProperty("title"), Value("Fixture & friends"));
    EXPECT_EQ(map->getProperty("par"), Value("2"));
    EXPECT_TRUE(map->getProperty("missing").isNull());

    const TMXObjectGroup* balls = map->getObjectGroup("ball");
    ASSERT_NE(balls, nullptr);
    EXPECT_EQ(balls->getId(), 8);
    // Property values stay text as written in the file; "3" is not turned into a number.
    EXPECT_EQ(balls->getProperty("count"), Value("3"));
    EXPECT_TRUE(balls->getProperty("missing").isNull());
    EXPECT_EQ(balls->getObject("spot").at("x"), Value(200.0f));
    EXPECT_EQ(balls->getObject("ball").at("id"), Value(2));  // the first of that name
    EXPECT_TRUE(balls->getObject("nobody").empty());
    EXPECT_EQ(map->getObjectGroup("nothing"), nullptr);

    // Offsets of the group and the layer add up; objects keep their own coordinates.
    const TMXObjectGroup* decor = map->getObjectGroup("decor_objects");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getPositionOffset(), engine::Vec2(4, -2));
}

// The layers hold the same tiles stored as XML elements, CSV, plain base64, gzip and zlib. Each is
// compared with the first layer, and the table of cells then pins down what that common content
// is.
TEST(TMXMapInfo, DecodesEveryLayerEncodingToTheSameTiles) {
    // A stored tile value carries flip and rotation bits above the tile number. The reader splits
    // them, so gid and flags are checked apart.
    struct CellCase {
        int x, y;
        uint32_t gid;
        uint32_t flags;
    };
    // The last two cells lie outside the map, which is 10 wide, and must read as empty. Column 10
    // of row 0 is the telling one: as a bare index, 0 * 10 + 10 is cell (0, 1), which holds gid 1.
    const CellCase cells[] = {
        {0, 0, 0, 0},
        {1, 0, 2, kTMXFlippedHorizontally},
        {2, 0, 3, kTMXFlippedVertically | kTMXFlippedDiagonally},
        {3, 0, 4, kTMXFlippedHorizontally | kTMXFlippedVertically},
        {4, 0, 5, kTMXRotatedHexagonal120},
        {0, 1, 1, 0},
        {8, 1, 0, 0},
        {0, 7, 9, 0},
        {9, 7, 12, 0},
        {-1, 0, 0, 0},
        {10, 0, 0, 0},
    };
    // In the order the layers have in each file; the index below pairs a name with its layer.
    const char* const layerNames[] = {"xml", "csv", "base64", "gzip", "zlib"};
    for (const char* file : kStageFiles) {
        SCOPED_TRACE(file);
        std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parse(kTmxDir + file, 1);
        ASSERT_NE(map, nullptr);
        // Stops before the fixed loop to 5 can index past the end.
        ASSERT_EQ(map->getLayers().size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const engine::TMXLayerInfo& layer = map->getLayers()[i];
            SCOPED_TRACE(layerNames[i]);
            EXPECT_EQ(layer.name, layerNames[i]);
            EXPECT_EQ(layer.width, 10);
            EXPECT_EQ(layer.height, 8);
            EXPECT_EQ(layer.gids, map->getLayers()[0].gids);
            EXPECT_EQ(layer.flags, map->getLayers()[0].flags);
            for (const CellCase& c : cells) {
                SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
                EXPECT_EQ(layer.getGID(c.x, c.y), c.gid);
                EXPECT_EQ(layer.getFlags(c.x, c.y), c.flags);
            }
        }
        // Compares addresses: the lookup must return the stored layer itself, not a copy.
        EXPECT_EQ(map->getLayer("gzip"), &map->getLayers()[3]);
        EXPECT_EQ(map->getLayer("none"), nullptr);
    }
}

// A tileset must read the same whether it is written in the map or in its own .tsx, except for
// sourceFile, which is empty when it is embedded.
TEST(TMXMapInfo, ReadsEmbeddedAndExternalTilesets) {
    for (const char* file : kStageFiles) {
        SCOPED_TRACE(file);
        std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parse(kTmxDir + file, 1);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getTilesets().size(), 2u);
        const engine::TMXTilesetInfo& terrain = map->getTilesets()[0];
        EXPECT_EQ(terrain.name, "terrain");
        EXPECT_EQ(terrain.firstGid, 1u);
        EXPECT_EQ(terrain.columns, 4);
        EXPECT_EQ(terrain.tileCount, 8);
        EXPECT_EQ(terrain.imagePath, kTmxDir + "tiles.png");
        EXPECT_EQ(terrain.imageSize, Size(128, 64));
        // Gid 6 is tile 5 counted from 0; with 4 columns that is column 1, row 1, hence (32, 32).
        EXPECT_EQ(terrain.getRectForGID(6), Rect(32, 32, 32, 32));

        const engine::TMXTilesetInfo& props = map->getTilesets()[1];
        EXPECT_EQ(props.name, "props");
        EXPECT_EQ(props.firstGid, 9u);
        EXPECT_EQ(props.spacing, 2);
        EXPECT_EQ(props.margin, 1);
        // The image inside a .tsx is relative to the .tsx (here beside the map either way).
        EXPECT_EQ(props.imagePath, kTmxDir + "props.png");
        // The std::string makes this compare text; two char pointers would compare addresses.
        EXPECT_EQ(props.sourceFile,
                  file == std::string("stage_resaved_embedded.tmx") ? "" : kTmxDir + "props.tsx");
        // Gid 12 is tile 3 of the set. Its column and row are both 1, and a step is 32 pixels plus
        // 2 of spacing, after a margin of 1, so x and y are both 35.
        EXPECT_EQ(props.getRectForGID(12), Rect(1 + 34, 1 + 34, 32, 32));
        // Keys are tile numbers counted from 0 within the tileset, so 3 belongs to gid 12. The
        // count comes first because at throws on a missing key.
        ASSERT_EQ(props.tileProperties.count(3), 1u);
        EXPECT_EQ(props.tileProperties.at(3).at("solid"), Value("true"));

        // Gid 8 is the last of the 8 terrain tiles and 9 the first of props. Flip bits do not
        // affect the search, and gid 0 means no tile and so has no tileset.
        EXPECT_EQ(map->getTilesetForGID(8), &terrain);
        EXPECT_EQ(map->getTilesetForGID(9 | kTMXFlippedHorizontally), &props);
        EXPECT_EQ(map->getTilesetForGID(0), nullptr);
    }
}

// Places and sizes are first turned to the lower left in pixels and then halved. For the ellipse,
// y is (256 - 40 - 10) / 2 = 103 and its 20 x 10 size becomes 10 x 5.
TEST(TMXMapInfo, ConvertsToLowerLeftPointsWithContentScale2) {
    std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parse(kTmxDir + "stage.tmx", 2);
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* label;
        const char* group;
        // Position within the group in file order; names will not do, since some objects have
        // none.
        size_t index;
        float x, y, width, height;
    };
    const Case cases[] = {
        {"rectangle", "start_point", 0, 32, (256 - 160 - 32) / 2.0f, 16, 16},
        {"point", "ball", 1, 100, (256 - 100) / 2.0f, 0, 0},
        {"polyline", "main_shape", 0, 8, (256 - 16) / 2.0f, 0, 0},
        {"polygon", "ng_shape", 0, 50, (256 - 100) / 2.0f, 0, 0},
        {"ellipse", "goal_area", 1, 120, (256 - 40 - 10) / 2.0f, 10, 5},
        {"tile object", "decor_objects", 0, 80, (256 - 128) / 2.0f, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TMXObjectGroup* group = map->getObjectGroup(c.group);
        ASSERT_NE(group, nullptr);
        // A reference into the map's own data, valid only while map lives.
        const ValueMap& object = group->getObjects().at(c.index).asValueMap();
        EXPECT_EQ(object.at("x"), Value(c.x));
        EXPECT_EQ(object.at("y"), Value(c.y));
        EXPECT_EQ(object.at("width"), Value(c.width));
        EXPECT_EQ(object.at("height"), Value(c.height));
    }
    // Shape points stay in file pixels, y down, whatever the scale.
    EXPECT_EQ(map->getObjectGroup("ng_shape")->getObjects()[0].asValueMap().at("points"),
              points({{0, 0}, {40, 0}, {40, 30}, {-10, 30}}));
}

// A 2 x 2 map of 16 pixel tiles, so 32 pixels high, whose one tileset covers gids 1 to 4. The body
// goes after that tileset, where layers, object groups or a further tileset can stand, and is
// inserted as raw XML.
std::string mapText(const std::string& body, const std::string& orientation = "orthogonal") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"" +
           orientation +
           "\" renderorder=\"right-down\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\" "
           "infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"13\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
           "columns=\"2\">\n"
           "  <image source=\"t.png\" width=\"32\" height=\"32\"/>\n"
           " </tileset>\n" +
           body + "</map>\n";
}

// The attributes follow the tag name directly, so they must begin with a space. An empty string
// gives data without an encoding, where each tile is an XML element. The 2 x 2 size means the
// content needs exactly four gids.
std::string layer(const std::string& dataAttributes, const std::string& content) {
    return " <layer id=\"1\" name=\"ground\" width=\"2\" height=\"2\">\n  <data" + dataAttributes + ">" +
           content + "</data>\n </layer>\n";
}

// The fixed name "g" is what ReadsCoordinatesAsWholePixels looks up.
std::string objects(const std::string& content) {
    return " <objectgroup id=\"2\" name=\"g\">\n" + content + " </objectgroup>\n";
}

// Packs gids as the binary encodings hold them, four bytes each with the lowest first: 1 becomes
// 01 00 00 00. The result contains zero bytes, so it must be passed on with its length and not as
// a C string.
std::string gids(std::initializer_list<uint32_t> list) {
    std::string bytes;
    for (uint32_t g : list) {
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((g >> (8 * k)) & 0xFF);
    }
    return bytes;
}

// Each text has one fault, and the message must name the part it lies in, such as the layer or the
// object id. Numbers in the table follow from mapText: four cells need 16 bytes, three gids give
// 12 and five give 20, and gids 40 and 99 lie beyond the tileset's last, 4.
TEST(TMXMapInfo, MalformedMapsGiveNullAndExactlyOneError) {
    // Valid by itself; the first case breaks it by cutting the document off after 300 bytes,
    // before the map is closed.
    const std::string goodLayer = layer(" encoding=\"csv\"", "1,2,3,4");
    struct Case {
        const char* label;
        std::string text;
        // A part of the expected message, not all of it, so the wording around it may change.
        const char* fault;
    };
    const Case cases[] = {
        {"bad XML", mapText(goodLayer).substr(0, 300), "bad XML at byte"},
        {"not a map", "<tileset firstgid=\"1\"/>", "the root element is not <map>"},
        {"unknown encoding", mapText(layer(" encoding=\"base32\"", "AAAA")),
         "layer 'ground': unknown encoding 'base32'"},
        {"unknown compression", mapText(layer(" encoding=\"base64\" compression=\"lz4\"", "AAAA")),
         "unknown compression 'lz4'"},
        {"zstd", mapText(layer(" encoding=\"base64\" compression=\"zstd\"", "KLUv/SAQgQAAAQ==")),
         "unsupported compression zstd"},
        {"base64 of three gids for four cells",
         mapText(layer(" encoding=\"base64\"", base64Encode(gids({1, 2, 3})))),
         "tile data has 12 bytes, expected 16"},
        {"zlib of five gids for four cells",
         mapText(layer(" encoding=\"base64\" compression=\"zlib\"",
                       base64Encode(compressed(gids({1, 2, 3, 4, 1}), false)))),
         "inflates to more than 16 bytes"},
        {"gzip header on damaged data",
         mapText(layer(" encoding=\"base64\" compression=\"gzip\"", "H4sIAAAAAAAAA2Bg")), "gzip tile data: "},
        {"base64 with a foreign character", mapText(layer(" encoding=\"base64\"", "AQAA*AAA")),
         "tile data is not valid base64"},
        {"csv with three gids", mapText(layer(" encoding=\"csv\"", "1,2,3")),
         "csv data has 3 gids, expected 4"},
        {"csv with a word", mapText(layer(" encoding=\"csv\"", "1,x,3,4")), "holds 'x' where a gid belongs"},
        {"csv gid beyond 32 bits", mapText(layer(" encoding=\"csv\"", "1,2,3,4294967296")), "beyond 32 bits"},
        {"xml tiles, three of four", mapText(layer("", "<tile gid=\"1\"/><tile/><tile/>")),
         "has 3 tiles, expected 4"},
        {"gid beyond the tileset's tiles", mapText(layer(" encoding=\"csv\"", "1,2,3,99")),
         "layer 'ground' uses gid 99, which no tileset covers"},
        {"layer without data", mapText(" <layer id=\"1\" name=\"ground\" width=\"2\" height=\"2\"/>\n"),
         "layer 'ground' has no data"},
        {"object without x", mapText(objects("  <object id=\"12\" y=\"5\"/>\n")), "object 12 has no x"},
        {"object with a word for y", mapText(objects("  <object id=\"12\" x=\"1\" y=\"top\"/>\n")),
         "object 12 has a bad y 'top'"},
        {"polygon with a lone number",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\"><polygon points=\"0,0 10\"/></object>\n")),
         "object 12 has bad points '0,0 10'"},
        {"polygon with words",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\"><polygon points=\"0,0 a,b\"/></object>\n")),
         "object 12 has bad points"},
        {"polyline without points",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\"><polyline/></object>\n")),
         "object 12 has no points"},
        {"polyline of spaces",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\"><polyline points=\"  \"/></object>\n")),
         "object 12 has no points"},
        {"negative size",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\" width=\"-3\" height=\"4\"/>\n")),
         "object 12 has a negative size"},
        {"tile object with an unknown gid",
         mapText(objects("  <object id=\"12\" gid=\"40\" x=\"0\" y=\"16\"/>\n")), "object 12 uses gid 40"},
        {"missing template",
         mapText(objects("  <object id=\"12\" template=\"nowhere.tx\" x=\"0\" y=\"0\"/>\n")),
         "object 12 template nowhere.tx: cannot read the file"},
        {"property without a name",
         mapText(objects("  <object id=\"12\" x=\"0\" y=\"0\"><properties><property "
                         "value=\"1\"/></properties></object>\n")),
         "object 12 has a property without a name"},
        {"map without width", "<map tilewidth=\"16\" tileheight=\"16\" height=\"2\"/>", "map has no width"},
        {"map with a word for a tile size",
         "<map width=\"2\" height=\"2\" tilewidth=\"wide\" tileheight=\"16\"/>",
         "map has a bad tilewidth 'wide'"},
        {"map of zero rows", "<map width=\"2\" height=\"0\" tilewidth=\"16\" tileheight=\"16\"/>",
         "map has a bad height '0'"},
        {"tileset without firstgid",
         "<map width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\"><tileset source=\"t.tsx\"/></map>",
         "tileset t.tsx has no firstgid"},
        {"missing external tileset", mapText(" <tileset firstgid=\"5\" source=\"nowhere.tsx\"/>\n"),
         "tileset nowhere.tsx: cannot read the file"},
        {"isometric", mapText("", "isometric"), "orientation 'isometric' is not supported"},
        {"infinite",
         "<map orientation=\"orthogonal\" infinite=\"1\" width=\"2\" height=\"2\" tilewidth=\"16\" "
         "tileheight=\"16\"/>",
         "infinite maps are not supported"},
    };
    wexolo_test::LogCapture log;
    // Stands in the fixture directory and is also the prefix that each message must carry after
    // "tmx: ".
    const std::string label = kTmxDir + "inline.tmx";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        EXPECT_EQ(TMXMapInfo::parseFromMemory(c.text.data(), c.text.size(), label, 1), nullptr);
        // One fault must not set off a chain of messages as it passes up through the reader. Being
        // an ASSERT, it also guards the indexing below.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(log.errors()[0].rfind("tmx: " + label + ": ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.fault), std::string::npos) << log.errors()[0];
    }
    // Drops the error of the last table row so that the count covers the failed file read alone.
    log.clear();
    EXPECT_EQ(TMXMapInfo::parse("data/no_such_stage.tmx", 1), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "tmx: data/no_such_stage.tmx: cannot read the file");
}

TEST(TMXMapInfo, ReadsCoordinatesAsWholePixels) {
    struct Case {
        const char* label;
        // Left out width and height read as 0, as the second and fourth rows expect.
        const char* attributes;
        const char* shape;
        float x, y, width, height;
        // A null Value marks a row without a shape and skips the check of its points.
        Value shapePoints;
    };
    // Map height 32 pixels.
    const Case cases[] = {
        {"fractions dropped", "x=\"10.7\" y=\"20.2\" width=\"5.9\" height=\"3.5\"", "", 10, 32 - 20 - 3, 5, 3,
         Value()},
        {"exponent form", "x=\"1.2e+01\" y=\"1e1\"", "", 12, 22, 0, 0, Value()},
        {"negative position", "x=\"-4\" y=\"-8\" width=\"2\" height=\"2\"", "", -4, 32 + 8 - 2, 2, 2,
         Value()},
        {"fractional points", "x=\"0\" y=\"0\"", "<polyline points=\"0.9,-0.9 10.5,3.99 -2.5,1e1\"/>", 0, 32,
         0, 0, points({{0, 0}, {10, 3}, {-2, 10}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting from a std::string is needed because the pieces are char pointers, which cannot
        // be added to each other.
        const std::string text = mapText(
            objects(std::string("  <object id=\"1\" ") + c.attributes + ">" + c.shape + "</object>\n"));
        std::unique_ptr<TMXMapInfo> map =
            TMXMapInfo::parseFromMemory(text.data(), text.size(), "inline.tmx", 1);
        ASSERT_NE(map, nullptr);
        // The group is used without a null check because the text above always contains one named
        // "g" with a single object.
        const ValueMap& object = map->getObjectGroup("g")->getObjects().at(0).asValueMap();
        EXPECT_EQ(object.at("x"), Value(c.x));
        EXPECT_EQ(object.at("y"), Value(c.y));
        EXPECT_EQ(object.at("width"), Value(c.width));
        EXPECT_EQ(object.at("height"), Value(c.height));
        if (!c.shapePoints.isNull()) {
            EXPECT_EQ(object.at("polylinePoints"), c.shapePoints);
        }
    }
}

// What groups pass down is combined on the way to the layer: offsets add, opacities multiply, and
// one hidden group hides everything inside it. An object's class attribute is stored under "type",
// the same key older files fill.
TEST(TMXMapInfo, ReadsTiled19ClassAndNestedGroupsAndClassProperties) {
    const std::string text = mapText(
        " <group id=\"3\" name=\"outer\" offsetx=\"5\" opacity=\"0.5\" visible=\"0\">\n"
        "  <group id=\"4\" name=\"inner\" offsety=\"7\" opacity=\"0.5\">\n"
        "   <layer id=\"1\" name=\"deep\" width=\"2\" height=\"2\" offsetx=\"1\">\n"
        "    <data encoding=\"csv\">\n0,1,\n2,3\n</data>\n"
        "   </layer>\n"
        "   <objectgroup id=\"2\" name=\"deep objects\">\n"
        "    <object id=\"1\" class=\"goal\" x=\"0\" y=\"0\">\n"
        "     <properties>\n"
        "      <property name=\"spawn\" type=\"class\" propertytype=\"Spawn\">\n"
        "       <properties>\n"
        "        <property name=\"count\" type=\"int\" value=\"2\"/>\n"
        "       </properties>\n"
        "      </property>\n"
        "      <property name=\"x\" value=\"shadowed\"/>\n"
        "     </properties>\n"
        "    </object>\n"
        "   </objectgroup>\n"
        "  </group>\n"
        " </group>\n"
        " <imagelayer id=\"5\" name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n");
    std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parseFromMemory(text.data(), text.size(), "inline.tmx", 1);
    ASSERT_NE(map, nullptr);
    // The image layer after the groups must not be counted as a tile layer.
    ASSERT_EQ(map->getLayers().size(), 1u);
    const engine::TMXLayerInfo& deep = map->getLayers()[0];
    // x is 5 from the outer group plus 1 from the layer, and y is 7 from the inner group.
    EXPECT_EQ(deep.offset, engine::Vec2(6, 7));
    // The two groups give 0.5 * 0.5, and the layer states no opacity, which counts as 1.
    EXPECT_FLOAT_EQ(deep.opacity, 0.25f);
    EXPECT_FALSE(deep.visible);
    // The CSV text has line breaks around and between its numbers, and these must not count as
    // gids. The 0 is an empty cell and needs no tileset.
    EXPECT_EQ(deep.gids, (std::vector<uint32_t>{0, 1, 2, 3}));

    const TMXObjectGroup* group = map->getObjectGroup("deep objects");
    ASSERT_NE(group, nullptr);
    // The object group says nothing about visibility itself; it takes this from the outer group,
    // two levels up.
    EXPECT_FALSE(group->isVisible());
    const ValueMap& object = group->getObjects().at(0).asValueMap();
    EXPECT_EQ(object.at("type"), Value("goal"));
    // A property of type class becomes a nested map of its members. The member keeps its text "2"
    // even though its type is given as int.
    EXPECT_EQ(object.at("spawn"), Value(ValueMap{{"count", Value("2")}}));
    // The reader's own keys win over a custom property of the same name.
    EXPECT_EQ(object.at("x"), Value(0.0f));
}

}  // namespace
