// The reader's bounds: past them a map is refused with one clear error, not read into memory.

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/formats/FormatsTestSupport.h"
#include "engine/formats/internal/TMXLimits.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::TMXMapInfo;

namespace {

// Generates map texts that sit on a limit or just past it and hands them to
// TMXMapInfo::parseFromMemory. An accepted text must come back complete; a refused one must give a
// null map and one logged error that names the cause. An oversized image header is the exception:
// the map still loads, with the size written in the text. The tests take the bounds from the
// engine's constants, so the generated sizes follow when a constant changes.
std::string mapWithTilesets(size_t count) {
    std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    for (size_t i = 0; i < count; ++i) {
        // Each tileset holds one tile and starts at i + 1, so the gid ranges adjoin without
        // overlapping: the first owns gid 1, the second gid 2. That leaves the number of tilesets
        // as the only thing out of bounds.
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
    // Capture starts after the accepted parse, so the single error counted below belongs to the
    // refused one.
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
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    // The 16 bytes are the 8 of the signature, the 4 of the chunk length (13) and the 4 of the
    // chunk name.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its integers with the high byte first, hence the shifts from 24 down to 0.
    for (int shift : {24, 16, 8, 0})
        header += static_cast<char>((side >> shift) & 0xFF);
    // The height is 32, so only the width breaks the bound. The file ends here, with no pixel data
    // at all.
    header += std::string("\0\0\0\x20", 4);
    std::ofstream(dir.file("huge.png"), std::ios::binary) << header;
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
        "<image source=\"huge.png\" width=\"16\" height=\"8\"/></tileset></map>";
    std::unique_ptr<TMXMapInfo> map =
        TMXMapInfo::parseFromMemory(text.data(), text.size(), dir.file("a.tmx"), 1);
    ASSERT_NE(map, nullptr);
    const engine::TMXTilesetInfo& tileset = map->getTilesets().at(0);
    // The written 16 x 8 image with 8 px tiles gives 16 / 8 = 2 columns and one row, so 2 tiles.
    EXPECT_EQ(tileset.imageSize, engine::Size(16, 8));
    EXPECT_EQ(tileset.columns, 2);
    EXPECT_EQ(tileset.tileCount, 2);
}

TEST(TMXLimits, AWrittenImageSizeThatCountsMoreTilesThanAnIntHoldsIsRefused) {
    wexolo_test::TempDir dir;
    // Tileset "t" is valid despite its huge numbers: (2147483647 + 2147483647) / (1 + 2147483647)
    // = 1 column and 1 row, a result that 32-bit sums would spoil. Tileset "u" has no spacing and
    // counts 2147483647 x 2147483647 tiles. The image does not exist, so the written sizes decide.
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

// A map of one tileset and one layer of columns x rows cells, zlib-packed; `flagged` cells (from the
// first) carry a flip bit.
std::string mapWithLayer(uint32_t columns, uint32_t rows, size_t flagged) {
    // Four bytes a cell; the cast widens the product before it is multiplied out.
    std::string cells(static_cast<size_t>(columns) * rows * 4, '\0');
    for (size_t i = 0; i < cells.size() / 4; ++i) {
        // Cells are little-endian: byte 0 holds gid 1, and 0x80 in byte 3 sets the top bit, giving
        // 0x80000001, a horizontal flip.
        cells[i * 4] = 1;
        if (i < flagged)
            cells[i * 4 + 3] = static_cast<char>(0x80);
    }
    std::string packed(compressBound(static_cast<uLong>(cells.size())), '\0');
    // compress takes the buffer's capacity in packedSize and leaves the packed length there, which
    // the resize below needs. compressBound makes the buffer large enough for the worst case.
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(cells.data()), static_cast<uLong>(cells.size()));
    packed.resize(packedSize);
    const std::string size =
        "width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\"";
    return "<map orientation=\"orthogonal\" " + size +
           " tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" "
           "columns=\"1\"/>"
           "<layer name=\"l\" " +
           size + "><data encoding=\"base64\" compression=\"zlib\">" + formats_test::base64Encode(packed) +
           "</data></layer></map>";
}

TEST(TMXLimits, TileLayersUpToTheMapsBudgetAreReadPastItTheMapIsRefusedBeforeItsCellsAreDecoded) {
    struct Case {
        const char* label;
        uint32_t columns, rows;
        size_t flagged;
        bool read;
    };
    // A cell costs 4 bytes for its gid. One flipped cell makes the layer keep flags for every
    // cell, 8 bytes each, so the flagged cases reach the same budget with half the rows.
    const uint32_t budgetCells = static_cast<uint32_t>(engine::kTMXMaxCellBytes / 4);
    const Case cases[] = {
        {"cells filling the budget", 2048, budgetCells / 2048, 0, true},
        {"one row more", 2048, budgetCells / 2048 + 1, 0, false},
        {"half the budget with flip bits", 2048, budgetCells / 4096, 1, true},
        {"half the budget and a row, with flip bits", 2048, budgetCells / 4096 + 1, 1, false},
        {"16.7 M cells in a small file", 4096, 4096, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = mapWithLayer(c.columns, c.rows, c.flagged);
        wexolo_test::LogCapture log;
        // This map names no image or other file, so the path needs no folder behind it.
        std::unique_ptr<TMXMapInfo> map = TMXMapInfo::parseFromMemory(text.data(), text.size(), "a.tmx", 1);
        if (!c.read) {
            EXPECT_EQ(map, nullptr);
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_NE(log.errors()[0].find("MiB a map may hold"), std::string::npos) << log.errors()[0];
            continue;
        }
        ASSERT_NE(map, nullptr);
        const engine::TMXLayerInfo& layer = map->getLayers().at(0);
        EXPECT_EQ(layer.gids.size(), size_t{c.columns} * c.rows);
        // The last cell carries no flip bit in the accepted cases, so it must read as plain gid 1;
        // it also shows that decoding reached the end of the layer.
        EXPECT_EQ(layer.getGID(static_cast<int>(c.columns) - 1, static_cast<int>(c.rows) - 1), 1u);
        // Flip bits take cells of their own only in a layer that has some.
        EXPECT_EQ(layer.flags.size(), c.flagged ? layer.gids.size() : 0u);
        EXPECT_EQ(layer.getFlags(0, 0), c.flagged ? engine::kTMXFlippedHorizontally : 0u);
        EXPECT_EQ(layer.getFlags(1, 0), 0u);
    }
}

}  // namespace
