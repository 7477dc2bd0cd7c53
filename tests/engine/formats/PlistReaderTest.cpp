/*
 * Feeds property lists to the plist reader, from memory and from a file, and compares the
 * resulting map with the expected values. Malformed lists go through the same entry points and
 * must give an empty map and a single error line, which LogCapture collects. One deeply nested
 * list goes to parsePlist directly, which hands back its error as a string. The last test covers
 * the scanners that turn strings such as "{1,2}" into points, sizes and rectangles.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormatsTestSupport.h"
#include "engine/formats/internal/GeometryString.h"
#include "engine/formats/internal/PlistReader.h"
#include "support/TempDir.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kAppleDoctype =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
// Differs from the header above only in the public identifier, "Apple Computer" instead of
// "Apple"; the reader must take both.
const char* const kAppleComputerDoctype =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Has no <plist> element of its own, so that each case can wrap it differently or pass it bare. An
// entry added here also needs a check and a new count in expectEveryType.
const char* const kEveryType = R"(
<dict>
    <key>text</key>         <string>a &amp; b &lt;c&gt; &#x263A; &quot;q&quot;</string>
    <key>spaces</key>       <string>  </string>
    <key>empty</key>        <string/>
    <key>cdata</key>        <string><![CDATA[<raw> & text]]></string>
    <key>integer</key>      <integer>-42</integer>
    <key>big integer</key>  <integer>4294967296</integer>
    <key>real</key>         <real> 2.5e-1 </real>
    <key>yes</key>          <true/>
    <key>no</key>           <false/>
    <key>data</key>         <data>
        AP8Afw==
    </data>
    <key>date</key>         <date>2024-01-02T03:04:05Z</date>
    <key>list</key>
    <array>
        <integer>1</integer>
        <array><string>nested</string></array>
        <dict><key>k</key><real>1</real></dict>
    </array>
    <key>a &amp; b</key>    <string>entity in a key</string>
</dict>
)";

// ASSERT_EQ returns from this helper only, so a wrong count skips the checks below while the
// caller goes on to its next case.
void expectEveryType(const ValueMap& map) {
    ASSERT_EQ(map.size(), 13u);
    // The reference &#x263A; has to arrive as the three UTF-8 bytes E2 98 BA.
    EXPECT_EQ(map.at("text"), Value("a & b <c> \xE2\x98\xBA \"q\""));
    // Blanks are content inside a <string>, while the blanks around the <real> and inside the
    // <data> are dropped.
    EXPECT_EQ(map.at("spaces"), Value("  "));
    EXPECT_EQ(map.at("empty"), Value(""));
    EXPECT_EQ(map.at("cdata"), Value("<raw> & text"));
    EXPECT_EQ(map.at("integer"), Value(-42));
    // 4294967296 is 2 to the power of 32, too large for a 32-bit int, so the expected value is a
    // double, which holds it exactly.
    EXPECT_EQ(map.at("big integer"), Value(4294967296.0));
    // 0.25 has an exact binary form, so a plain equality check is enough.
    EXPECT_EQ(map.at("real"), Value(0.25));
    EXPECT_EQ(map.at("yes"), Value(true));
    EXPECT_EQ(map.at("no"), Value(false));
    // The explicit length is needed because the first byte is zero, and a string built from the
    // bare literal would end there.
    EXPECT_EQ(map.at("data"), Value(std::string("\x00\xff\x00\x7f", 4)));
    // Dates are not converted; their text is kept as a string.
    EXPECT_EQ(map.at("date"), Value("2024-01-02T03:04:05Z"));
    ValueMap inner{{"k", Value(1.0)}};
    ValueVector list{Value(1), Value(ValueVector{Value("nested")}), Value(inner)};
    EXPECT_EQ(map.at("list"), Value(list));
    EXPECT_EQ(map.at("a & b"), Value("entity in a key"));
}

TEST(PlistReader, ReadsEveryValueTypeUnderEitherDoctype) {
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"Apple DOCTYPE", std::string(kAppleDoctype) + "<plist version=\"1.0\">" + kEveryType + "</plist>"},
        {"Apple Computer DOCTYPE",
         std::string(kAppleComputerDoctype) + "<plist version=\"1.0\">" + kEveryType + "</plist>"},
        {"no version, no DOCTYPE", std::string("<plist>") + kEveryType + "</plist>"},
        {"no declaration, bare dict", kEveryType},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectEveryType(engine::readPlistDictionaryFromMemory(c.text.data(), c.text.size(), c.label));
    }
    // Nothing clears the log between the cases, so an error line from any one of them fails this
    // check.
    EXPECT_TRUE(log.errors().empty());
}

TEST(PlistReader, ReadsFilesThroughFileUtils) {
    wexolo_test::TempDir dir;
    std::string text = std::string(kAppleDoctype) + "<plist version=\"1.0\">" + kEveryType + "</plist>";
    // Binary mode writes the newlines unchanged on every platform, so the file holds the same
    // bytes as the text.
    FILE* file = fopen(dir.file("values.plist").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(text.data(), 1, text.size(), file);
    // Closing flushes the buffered bytes; the reader opens the file by its path on the next line
    // and would otherwise find it short.
    fclose(file);
    expectEveryType(engine::readPlistDictionary(dir.file("values.plist")));
}

TEST(PlistReader, MalformedListsGiveAnEmptyMapAndOneError) {
    struct Case {
        const char* label;
        const char* text;
        // A fragment to look for in the error line, so the wording around it may change without
        // breaking the case.
        const char* reason;
    };
    const Case cases[] = {
        {"bad XML", "<plist><dict><key>a</key><string>x</dict></plist>", "bad XML"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "key 'a' has no value"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>", "where a <key> belongs"},
        {"unknown element", "<plist><dict><key>a</key><number>1</number></dict></plist>",
         "unknown element <number>"},
        {"bad integer", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",
         "bad integer '12x'"},
        {"bad real", "<plist><dict><key>a</key><real></real></dict></plist>", "bad real"},
        {"bad data", "<plist><dict><key>a</key><data>A*==</data></dict></plist>", "not valid base64"},
        {"root is an array", "<plist><array/></plist>", "root is not a dictionary"},
        {"empty plist", "<plist version=\"1.0\"></plist>", "<plist> is empty"},
        {"two roots", "<plist><dict/><dict/></plist>", "more than one value"},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so that the count below belongs to this text alone.
        log.clear();
        EXPECT_TRUE(engine::readPlistDictionaryFromMemory(c.text, strlen(c.text), "bad.plist").empty());
        // Has to be an ASSERT, since the next lines index the first error and there may be none.
        ASSERT_EQ(log.errors().size(), 1u);
        // rfind with position 0 matches at the start only, so this tests that the line begins with
        // the reader's prefix and the given name.
        EXPECT_EQ(log.errors()[0].rfind("plist: bad.plist: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    }

    // A file that cannot be read has to look the same to the caller as a malformed one: an empty
    // map and one line, here compared in full.
    log.clear();
    EXPECT_TRUE(engine::readPlistDictionary("no/such/file.plist").empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "plist: no/such/file.plist: cannot read the file");
}

// 5000 open arrays are far past any sensible list. The reader has to stop at its own depth limit
// and report it, and not follow the nesting to the end.
TEST(PlistReader, RefusesHostileNestingWithoutCrashing) {
    std::string text = "<plist>";
    for (int i = 0; i < 5000; ++i)
        text += "<array>";
    for (int i = 0; i < 5000; ++i)
        text += "</array>";
    text += "</plist>";
    engine::Value root;
    std::string error;
    EXPECT_FALSE(engine::parsePlist(text.data(), text.size(), root, error));
    EXPECT_EQ(error, "nested too deeply");
    // The output must not be left holding a half-built tree after a failure.
    EXPECT_TRUE(root.isNull());
}

TEST(GeometryString, ScansNumbersIgnoringBracesCommasAndSpaces) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        float x, y;
    };
    const Case points[] = {
        {"plain", "{1,2}", true, 1, 2},
        {"spaces after commas", "{ 1.5, -2.25 }", true, 1.5f, -2.25f},
        {"exponent", "{1e2,-0.5E-1}", true, 100, -0.05f},
        {"leading plus and dot", "{+3,.5}", true, 3, 0.5f},
        {"one number", "{1}", false, 0, 0},
        {"three numbers", "{1,2,3}", false, 0, 0},
        {"words", "{a,b}", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    // Each text goes through both the point and the size parser, which have to agree. For example
    // "{1e2,-0.5E-1}" gives 100 and -0.05 in either one.
    for (const Case& c : points) {
        SCOPED_TRACE(c.label);
        // The sevens match no expected result, so a parser that writes to its output before it
        // knows the text is good is caught below.
        engine::Vec2 v(7, 7);
        engine::Size s(7, 7);
        EXPECT_EQ(engine::parseVec2String(c.text, v), c.ok);
        EXPECT_EQ(engine::parseSizeString(c.text, s), c.ok);
        if (c.ok) {
            // Compares with a small tolerance, since values such as -0.05 have no exact float
            // form.
            EXPECT_FLOAT_EQ(v.x, c.x);
            EXPECT_FLOAT_EQ(v.y, c.y);
            EXPECT_FLOAT_EQ(s.width, c.x);
            EXPECT_FLOAT_EQ(s.height, c.y);
        } else {
            EXPECT_EQ(v, engine::Vec2(7, 7));
        }
    }

    struct RectCase {
        const char* label;
        const char* text;
        bool ok;
        engine::Rect rect;
    };
    // A rectangle needs exactly four numbers, taken in the order of Rect's constructor:
    // "{{2,4},{30,28}}" becomes Rect(2, 4, 30, 28). Three or two numbers are refused, and so is a
    // letter among them.
    const RectCase rects[] = {
        {"plain", "{{2,4},{30,28}}", true, engine::Rect(2, 4, 30, 28)},
        {"spaces, negatives, fractions", "{{ -3, 4.5 }, { 10.25 , 20 }}", true,
         engine::Rect(-3, 4.5f, 10.25f, 20)},
        {"missing height", "{{1,2},{3}}", false, engine::Rect()},
        {"a point", "{1,2}", false, engine::Rect()},
        {"garbage inside", "{{1,2},{3,x4}}", false, engine::Rect()},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.label);
        // Starts out equal to the default rectangle that the refused cases expect, so a partly
        // stored result would show as a difference.
        engine::Rect r;
        EXPECT_EQ(engine::parseRectString(c.text, r), c.ok);
        EXPECT_EQ(r, c.rect);
    }
}

}  // namespace
