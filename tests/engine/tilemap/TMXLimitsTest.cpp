// The reader's bounds: past them a map is refused with one clear error, not read into memory.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/formats/internal/TMXLimits.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::TMXMapInfo;

namespace {

std::string mapWithTilesets(size_t count) {
    std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    for (size_t i = 0; i < count; ++i) {
        text += "<tileset firstgid=\"" + std::to_string(i + 1) +
                "\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\"/>";
    }
    return text + "</map>";
}

TEST(TMXLimits, TilesetsUpToTheBoundAreReadOneMoreIsRefused) {
    wexolo_test::TempDir dir;
    {
        const std::string text = mapWithTilesets(engine::kTMXMaxTilesets);
        std::unique_ptr<TMXMapInfo> map =
            TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getTilesets().size(), engine::kTMXMaxTilesets);
    }
    wexolo_test::LogCapture log;
    const std::string text = mapWithTilesets(engine::kTMXMaxTilesets + 1);
    EXPECT_EQ(TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("more than " + std::to_string(engine::kTMXMaxTilesets) + " tilesets"),
              std::string::npos)
        << log.errors()[0];
}

TEST(TMXLimits, AnImageHeaderBeyondTheBoundLeavesTheWrittenSize) {
    wexolo_test::TempDir dir;
    // A PNG signature and IHDR claiming a side one pixel past the bound.
    const unsigned side = static_cast<unsigned>(engine::kTMXMaxImageSide) + 1;
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int shift : {24, 16, 8, 0})
        header += static_cast<char>((side >> shift) & 0xFF);
    header += std::string("\0\0\0\x20", 4);
    std::ofstream(dir.file("huge.png"), std::ios::binary) << header;
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
        "<image source=\"huge.png\" width=\"16\" height=\"8\"/></tileset></map>";
    std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1);
    ASSERT_NE(map, nullptr);
    const engine::TMXTilesetInfo& tileset = map->getTilesets().at(0);
    EXPECT_EQ(tileset.imageSize, engine::Size(16, 8));
    EXPECT_EQ(tileset.columns, 2);
    EXPECT_EQ(tileset.tileCount, 2);
}

TEST(TMXLimits, AWrittenImageSizeThatCountsMoreTilesThanAnIntHoldsIsRefused) {
    wexolo_test::TempDir dir;
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"1\" tileheight=\"1\" spacing=\"2147483647\">"
        "<image source=\"missing.png\" width=\"2147483647\" height=\"2147483647\"/></tileset>"
        "<tileset firstgid=\"2\" name=\"u\" tilewidth=\"1\" tileheight=\"1\">"
        "<image source=\"missing.png\" width=\"2147483647\" height=\"2147483647\"/></tileset></map>";
    wexolo_test::LogCapture log;
    EXPECT_EQ(TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("tileset 'u' has too many tiles"), std::string::npos) << log.errors()[0];
}

}  // namespace
