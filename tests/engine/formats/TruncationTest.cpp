// Every reader is fed its fixture cut short at every 37th byte: a cut file must never crash a reader,
// and one that lost its closing tag must be refused with exactly one error line.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FormatsTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/BMFontReader.h"
#include "engine/formats/ParticleConfigReader.h"
#include "engine/formats/internal/PlistReader.h"
#include "engine/formats/SpriteSheetReader.h"
#include "engine/formats/TMXMapInfo.h"
#include "support/TempDir.h"

namespace {

// A smaller step tries more cuts, at the price of one more parse for each cut and fixture.
constexpr size_t kStep = 37;

struct TruncationCase {
    const char* fixture;
    const char* closingTag;  // a prefix without it is malformed
    // The text is passed in memory; the path goes with it as the name the reader is given.
    std::function<bool(const std::string& text, const std::string& path)> read;  // true when accepted
};

TEST(Truncation, CutFilesNeverCrashAndAreRefusedOnce) {
    // Each lambda turns its reader's result into one flag. The parsers return a pointer that is
    // null on refusal, while the plain property list reader returns a map, where empty means
    // refused.
    const TruncationCase cases[] = {
        {"formats/tmx/stage.tmx", "</map>",
         [](const std::string& text, const std::string& path) {
             return engine::TMXMapInfo::parseFromMemory(text.data(), text.size(), path, 2) != nullptr;
         }},
        {"formats/tmx/stage_resaved_embedded.tmx", "</map>",
         [](const std::string& text, const std::string& path) {
             return engine::TMXMapInfo::parseFromMemory(text.data(), text.size(), path, 1) != nullptr;
         }},
        {"formats/sheets/format3.plist", "</plist>",
         [](const std::string& text, const std::string& path) {
             return engine::SpriteSheetReader::readFromMemory(text.data(), text.size(), path) != nullptr;
         }},
        {"formats/sheets/format0.plist", "</plist>",
         [](const std::string& text, const std::string& path) {
             return !engine::readPlistDictionaryFromMemory(text.data(), text.size(), path).empty();
         }},
        {"formats/particles/embedded_gzip.plist", "</plist>",
         [](const std::string& text, const std::string& path) {
             return engine::ParticleConfigReader::readFromMemory(text.data(), text.size(), path) != nullptr;
         }},
    };
    wexolo_test::LogCapture log;
    for (const TruncationCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string path = wexolo_test::fixturePath(c.fixture);
        std::string full;
        ASSERT_TRUE(engine::FileUtils::getInstance()->getContents(path, full));
        log.clear();
        // The whole file has to be accepted without an error first. Otherwise a fixture that is
        // broken or missing something would make every refusal below pass for the wrong reason.
        ASSERT_TRUE(c.read(full, path));
        ASSERT_TRUE(log.errors().empty());
        // Starts with the empty text and stays below the full size, so each prefix lacks at least
        // one byte.
        for (size_t length = 0; length < full.size(); length += kStep) {
            SCOPED_TRACE(length);
            const std::string prefix = full.substr(0, length);
            // Without this, errors from earlier cuts would add up and the count of one below would
            // fail.
            log.clear();
            const bool accepted = c.read(prefix, path);
            // A cut that falls after the closing tag loses only what follows it, so the reader may
            // accept it. For such a prefix the test asks only that the read returns.
            if (prefix.find(c.closingTag) == std::string::npos) {
                EXPECT_FALSE(accepted);
                EXPECT_EQ(log.errors().size(), 1u);
            }
        }
    }
}

TEST(Truncation, CutFontsNeverCrash) {
    // Fonts have their own test because their line-based text can end after any line and still be
    // complete.
    const std::string path = wexolo_test::fixturePath("formats/fonts/two_pages.fnt");
    std::string full;
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents(path, full));
    wexolo_test::LogCapture log;
    for (size_t length = 0; length < full.size(); length += kStep) {
        SCOPED_TRACE(length);
        log.clear();
        std::unique_ptr<engine::BMFontData> font =
            engine::BMFontReader::readFromMemory(full.substr(0, length), path);
        // Text has no closing tag: a cut font is either usable or refused with one line.
        EXPECT_EQ(log.errors().size(), font ? 0u : 1u);
    }
}

}  // namespace
