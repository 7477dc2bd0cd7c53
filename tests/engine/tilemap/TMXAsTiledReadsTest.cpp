// Maps read as Tiled itself reads them, on small fixtures whose every expected value Tiled's own JSON
// export shows: tileset counts derived from the image, tile objects placed by their tileset's
// alignment, ids numbered where the file has none, templates kept in a folder of their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/formats/TMXMapInfo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Rect;
using engine::Size;
using engine::TMXMapInfo;
using engine::TMXObjectGroup;
using engine::Value;
using engine::ValueMap;

namespace {

const std::string kDir = wexolo_test::fixturePath("tiled/");

std::unique_ptr<TMXMapInfo> read(const std::string& name, float scale = 1) {
    return TMXMapInfo::parse(kDir + name, scale);
}

TEST(TMXAsTiled, TilesetOfOneImageTakesItsCountsFromTheImage) {
    struct Case {
        const char* tileset;
        int columns;
        int tileCount;
        Size imageSize;
        uint32_t gid;
        Rect rect;
    };
    const Case cases[] = {
        // 67 px wide, 32 px tiles, margin 2, spacing 1: (67 - 2 + 1) / 33 = 2 columns.
        {"margin", 2, 2, Size(67, 34), 2, Rect(2 + 33, 2, 32, 32)},
        // No size written: the image's own, 96 x 64.
        {"unsized", 3, 6, Size(96, 64), 3 + 4, Rect(32, 32, 32, 32)},
        {"aligned", 3, 6, Size(96, 64), 9 + 5, Rect(64, 32, 32, 32)},
        // Stale size, column and tile counts written: the image wins.
        {"stale", 3, 6, Size(96, 64), 15 + 5, Rect(64, 32, 32, 32)},
    };
    wexolo_test::LogCapture log;
    std::unique_ptr<TMXMapInfo> map = read("tilesets.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTilesets().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.tileset);
        const engine::TMXTilesetInfo& tileset = map->getTilesets()[i];
        EXPECT_EQ(tileset.name, c.tileset);
        EXPECT_EQ(tileset.columns, c.columns);
        EXPECT_EQ(tileset.tileCount, c.tileCount);
        EXPECT_EQ(tileset.imageSize, c.imageSize);
        EXPECT_EQ(map->getTilesetForGID(c.gid), &tileset);
        EXPECT_EQ(tileset.getRectForGID(c.gid), c.rect);
    }
    // The last tile of the stale tileset lies beyond its written count but within the image.
    EXPECT_EQ(map->getLayers().at(0).getGID(3, 3), 20u);
    EXPECT_TRUE(log.errors().empty());
}

TEST(TMXAsTiled, TileObjectsArePlacedByTheirTilesetsAlignment) {
    struct Case {
        const char* name;
        float x;  // lower-left corner, pixels, y up on the 128 px high map
        float y;
    };
    const Case cases[] = {
        // (64, 64) is the centre of the 32 x 32 tile.
        {"centred", 64 - 16, 128 - (64 + 16)},
        // No alignment: (10, 100) is the bottom-left.
        {"bottom-left", 10, 128 - 100},
        // Not a tile: (10, 20) is the top-left of the 30 x 40 box.
        {"rectangle", 10, 128 - 20 - 40},
        // Flipped: still the centre.
        {"mirrored", 96 - 16, 128 - (96 + 16)},
    };
    for (float scale : {1.0f, 2.0f}) {
        std::unique_ptr<TMXMapInfo> map = read("tilesets.tmx", scale);
        ASSERT_NE(map, nullptr);
        const TMXObjectGroup* group = map->getObjectGroup("tile objects");
        ASSERT_NE(group, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            const ValueMap object = group->getObject(c.name);
            ASSERT_FALSE(object.empty());
            EXPECT_FLOAT_EQ(object.at("x").asFloat(), c.x / scale);
            EXPECT_FLOAT_EQ(object.at("y").asFloat(), c.y / scale);
        }
    }
}

TEST(TMXAsTiled, TileObjectsKeepTheFlipsOfTheirGid) {
    std::unique_ptr<TMXMapInfo> map = read("tilesets.tmx");
    ASSERT_NE(map, nullptr);
    const TMXObjectGroup* group = map->getObjectGroup("tile objects");
    ASSERT_NE(group, nullptr);
    // gid 3221225481 = 9 with the horizontal and vertical flip bits.
    const ValueMap mirrored = group->getObject("mirrored");
    EXPECT_EQ(mirrored.at("gid").asInt(), 9);
    EXPECT_TRUE(mirrored.count("flippedHorizontally") && mirrored.at("flippedHorizontally").asBool());
    EXPECT_TRUE(mirrored.count("flippedVertically") && mirrored.at("flippedVertically").asBool());
    EXPECT_EQ(mirrored.count("flippedDiagonally"), 0u);
    const ValueMap plain = group->getObject("centred");
    EXPECT_EQ(plain.count("flippedHorizontally") + plain.count("flippedVertically"), 0u);
}

TEST(TMXAsTiled, AnUnknownObjectAlignmentIsAMalformedMap) {
    wexolo_test::TempDir dir;
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" objectalignment=\"middle\"/>"
        "</map>";
    wexolo_test::LogCapture log;
    EXPECT_EQ(TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("objectalignment 'middle'"), std::string::npos) << log.errors()[0];
}

TEST(TMXAsTiled, LayersGroupsAndObjectsWithoutIdsAreNumberedAsTiledNumbersThem) {
    wexolo_test::LogCapture log;
    std::unique_ptr<TMXMapInfo> map = read("no_ids.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.errors().empty());
    // Layers from nextlayerid (1 when absent) in file order, groups and image layers included; the
    // written id 2 is kept and does not move the count on, so the group "outer" takes 2 as well.
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_EQ(map->getObjectGroups()[0].getId(), 1);
    EXPECT_EQ(map->getObjectGroups()[1].getId(), 4);
    ASSERT_EQ(map->getLayers().size(), 2u);
    EXPECT_EQ(map->getLayers()[0].id, 2);
    EXPECT_EQ(map->getLayers()[1].id, 5);
    EXPECT_EQ(map->getNextLayerId(), 6);
    // Objects from nextobjectid in file order; id 0 counts as none.
    std::vector<int> ids;
    std::vector<bool> visible;
    for (const TMXObjectGroup& group : map->getObjectGroups()) {
        for (const Value& object : group.getObjects()) {
            const ValueMap& fields = object.asValueMap();
            ids.push_back(fields.at("id").asInt());
            visible.push_back(fields.count("visible") == 0 || fields.at("visible").asBool());
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{5, 7, 6, 7}));
    EXPECT_EQ(visible, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(map->getNextObjectId(), 8);
}

TEST(TMXAsTiled, TemplatesInASubfolderFindTheirTilesetBesideTheMap) {
    wexolo_test::LogCapture log;
    std::unique_ptr<TMXMapInfo> map = read("templated/map.tmx");
    ASSERT_NE(map, nullptr) << (log.errors().empty() ? "" : log.errors()[0]);
    const TMXObjectGroup* group = map->getObjectGroup("props");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getObjects().size(), 2u);
    struct Case {
        const char* name;
        float width;
        float y;
    };
    // The template's gid 2 counts in its own numbering of crates.tsx (firstgid 1); the map numbers
    // that tileset from 7.
    const Case cases[] = {{"crate", 32, 128 - 96}, {"lid", 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueMap object = group->getObject(c.name);
        ASSERT_FALSE(object.empty());
        EXPECT_EQ(object.at("gid").asInt(), 8);
        EXPECT_EQ(object.at("type").asString(), "prop");
        EXPECT_EQ(object.at("heavy").asString(), "true");
        EXPECT_FLOAT_EQ(object.at("width").asFloat(), c.width);
        EXPECT_FLOAT_EQ(object.at("y").asFloat(), c.y);
    }
    EXPECT_EQ(map->getTilesets().at(1).sourceFile, kDir + "templated/crates.tsx");
}

}  // namespace
