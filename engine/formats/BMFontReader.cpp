/*
 * Turns the text form of a BMFont description into a BMFontData and answers glyph, kerning and
 * page lookups on the result. Both entry points end in parseFont, which runs a fresh FontParser
 * over the text. The parser cuts it into lines, splits each into a tag and key=value fields, and
 * hands them to the method for that tag, which writes into the font. Checks that need the whole
 * file come last: pages are sorted by id, then each glyph's page is looked up. The first failure
 * stops the parse, is logged once, and the half-filled font is dropped.
 */
#include "engine/formats/BMFontReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

// Bounds far beyond any real font: a damaged or hostile file is refused before it costs much.
constexpr size_t kMaxFileBytes = size_t{4} << 20;
// A count equal to the limit is still accepted: the 64th page reads, the 65th fails. The limits
// for glyphs and kerning pairs, 65536 and 262144, work the same way, except that an entry already
// stored can be replaced when the table is full.
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxGlyphs = size_t{1} << 16;
constexpr size_t kMaxKernings = size_t{1} << 18;
// Every size, position, offset and amount in pixels lies within +-kMaxMetric, so that sums of them
// never overflow; character ids are Unicode code points.
constexpr int kMaxMetric = 1 << 15;
// This is 1114111, far above kMaxMetric (32768), which is why parseInt takes its limit as a
// parameter.
constexpr int kMaxCodePoint = 0x10FFFF;

// A key written without '=' gets an empty value, which parseInt refuses where a number is
// expected.
struct Field {
    std::string key;
    std::string value;
};

// Carriage return counts as blank so that a CRLF line leaves none on its last value, and a closing
// quote just before it is still recognised.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// "tag key=value key="quoted value" ..." -> tag and fields. A quoted value ends at the quote that is
// followed by a blank or the line end, so that letter=""" (the quote character itself) reads.
std::string splitLine(const std::string& line, std::vector<Field>& fields) {
    fields.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    size_t tagStart = i;
    while (i < n && !isBlank(line[i]))
        ++i;
    std::string tag = line.substr(tagStart, i - tagStart);
    // Each pass that does not end the loop takes at least one character, even if the key is empty
    // and the text starts with '=', so malformed lines cannot stall it. For example, face="Arial
    // Black" size=32 gives two fields, the first keeping its inner space.
    while (i < n) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        size_t keyStart = i;
        while (i < n && !isBlank(line[i]) && line[i] != '=')
            ++i;
        Field field;
        field.key = line.substr(keyStart, i - keyStart);
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                size_t valueStart = ++i;
                size_t close = valueStart;
                // In letter=""" the search starts at the second quote, which is followed by
                // another quote and so is passed over; the third ends the value, leaving one quote
                // character. In face="" the second quote closes at once and the value is empty.
                while (close < n && !(line[close] == '"' && (close + 1 == n || isBlank(line[close + 1]))))
                    ++close;
                field.value = line.substr(valueStart, close - valueStart);
                // Without a closing quote the value runs to the line end.
                i = close < n ? close + 1 : n;
            } else {
                size_t valueStart = i;
                while (i < n && !isBlank(line[i]))
                    ++i;
                field.value = line.substr(valueStart, i - valueStart);
            }
        }
        fields.push_back(std::move(field));
    }
    return tag;
}

// `out` changes only on success, so the caller's default survives a refused value. The limit is
// inclusive on both sides: by default 32768 passes and 32769 does not.
bool parseInt(const std::string& text, int& out, int limit = kMaxMetric) {
    char* end = nullptr;
    errno = 0;
    long number = strtol(text.c_str(), &end, 10);
    // strtol reports an empty text as 0 with `end` at the terminator, so emptiness needs its own
    // test. The test on *end refuses trailing characters, as in "12px". The range is checked
    // before the cast because long can be wider than int.
    if (text.empty() || *end != '\0' || errno == ERANGE || number < -limit || number > limit)
        return false;
    out = static_cast<int>(number);
    return true;
}

// Items before a bad one are already in `out` when this fails. A short list fails too: for count
// 4, "1,2,3" has no comma after its third item, where k + 1 is only 3.
bool parseIntList(const std::string& text, int* out, size_t count) {
    size_t start = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!parseInt(item, out[k]))
            return false;
        if (comma == std::string::npos)
            return k + 1 == count;
        start = comma + 1;
    }
    return true;
}

// Holds the state of one run. parse() does not reset the line number, so each text needs its own
// instance. error() is meaningful once parse() has returned false.
class FontParser {
public:
    bool parse(const std::string& text, const std::string& fntPath, BMFontData& font);
    const std::string& error() const { return _error; }

private:
    // Returns false so that a caller can record the reason and leave in one statement.
    bool fail(const std::string& reason) {
        _error = reason;
        return false;
    }
    bool badField(const std::string& tag, const Field& field) {
        return fail("line " + std::to_string(_lineNumber) + ": bad " + tag + " " + field.key + "=" +
                    field.value);
    }
    bool parseInfo(const std::vector<Field>& fields, BMFontData& font);
    bool parseCommon(const std::vector<Field>& fields, BMFontData& font);
    bool parsePage(const std::vector<Field>& fields, const std::string& fntPath, BMFontData& font);
    bool parseChar(const std::vector<Field>& fields, BMFontData& font);
    bool parseKerning(const std::vector<Field>& fields, BMFontData& font);

    std::string _error;
    int _lineNumber = 0;
};

// Keys not listed here are ignored, and absent ones keep the defaults of BMFontData.
bool FontParser::parseInfo(const std::vector<Field>& fields, BMFontData& font) {
    for (const Field& f : fields) {
        int number = 0;
        bool ok = true;
        if (f.key == "face") {
            font.face = f.value;
        } else if (f.key == "charset") {
            font.charset = f.value;
        } else if (f.key == "padding") {
            ok = parseIntList(f.value, font.padding, 4);
        } else if (f.key == "spacing") {
            ok = parseIntList(f.value, font.spacing, 2);
        } else if (f.key == "size" || f.key == "bold" || f.key == "italic" || f.key == "unicode" ||
                   f.key == "stretchH" || f.key == "smooth" || f.key == "aa" || f.key == "outline") {
            // After a refused value `number` is still 0 and gets stored below, but badField() then
            // fails the whole parse, so that 0 is not seen by users of the font.
            ok = parseInt(f.value, number);
            if (f.key == "size")
                font.size = number;
            if (f.key == "bold")
                font.bold = number != 0;
            if (f.key == "italic")
                font.italic = number != 0;
            if (f.key == "unicode")
                font.unicode = number != 0;
            if (f.key == "stretchH")
                font.stretchH = number;
            if (f.key == "smooth")
                font.smooth = number != 0;
            if (f.key == "aa")
                font.aa = number != 0;
            if (f.key == "outline")
                font.outline = number;
        }
        if (!ok)
            return badField("info", f);
    }
    return true;
}

bool FontParser::parseCommon(const std::vector<Field>& fields, BMFontData& font) {
    struct Target {
        const char* key;
        int* field;
    };
    // The font keeps this flag as a bool, while the table needs an int to point at, so it is
    // converted after the loop.
    int packed = 0;
    const Target targets[] = {{"lineHeight", &font.lineHeight},
                              {"base", &font.base},
                              {"scaleW", &font.scaleW},
                              {"scaleH", &font.scaleH},
                              {"packed", &packed},
                              {"alphaChnl", &font.alphaChnl},
                              {"redChnl", &font.redChnl},
                              {"greenChnl", &font.greenChnl},
                              {"blueChnl", &font.blueChnl}};
    for (const Field& f : fields) {
        for (const Target& t : targets) {
            if (f.key == t.key && !parseInt(f.value, *t.field))
                return badField("common", f);
        }
    }
    font.packed = packed != 0;
    // The default is 0, so this also catches a common line without lineHeight. It must come before
    // the clamp, because std::clamp requires the lower bound not to exceed the upper one.
    if (font.lineHeight <= 0)
        return fail("line " + std::to_string(_lineNumber) + ": lineHeight must be positive");
    // With lineHeight 32, a base of 40 becomes 32 and a base of -3 becomes 0.
    font.base = std::clamp(font.base, 0, font.lineHeight);
    return true;
}

bool FontParser::parsePage(const std::vector<Field>& fields, const std::string& fntPath, BMFontData& font) {
    BMFontPage page;
    // Page id 0 is valid and also the default, so a flag is needed to tell a written id from an
    // absent one.
    bool hasId = false;
    bool hasFile = false;
    for (const Field& f : fields) {
        if (f.key == "id") {
            if (!parseInt(f.value, page.id))
                return badField("page", f);
            hasId = true;
        } else if (f.key == "file") {
            page.file = f.value;
            hasFile = !f.value.empty();
        }
    }
    if (!hasId || !hasFile)
        return fail("line " + std::to_string(_lineNumber) + ": page needs an id and a file");
    if (font.pages.size() == kMaxPages)
        return fail("line " + std::to_string(_lineNumber) + ": more than " + std::to_string(kMaxPages) + " pages");
    // Pages are sorted only once all are read: look through them here.
    if (std::any_of(font.pages.begin(), font.pages.end(), [&](const BMFontPage& p) { return p.id == page.id; }))
        return fail("line " + std::to_string(_lineNumber) + ": page " + std::to_string(page.id) +
                    " listed twice");
    page.path = FileUtils::pathRelativeTo(fntPath, page.file);
    font.pages.push_back(std::move(page));
    return true;
}

bool FontParser::parseChar(const std::vector<Field>& fields, BMFontData& font) {
    BMFontChar glyph;
    // Marks an id that was not given; 0 could not, as it is accepted as a code point.
    int id = -1;
    struct Target {
        const char* key;
        int* field;
    };
    // The table points into locals, so nothing reaches the font until the whole line has been read
    // and checked.
    const Target targets[] = {{"id", &id},
                              {"x", &glyph.x},
                              {"y", &glyph.y},
                              {"width", &glyph.width},
                              {"height", &glyph.height},
                              {"xoffset", &glyph.xoffset},
                              {"yoffset", &glyph.yoffset},
                              {"xadvance", &glyph.xadvance},
                              {"page", &glyph.page},
                              {"chnl", &glyph.chnl}};
    for (const Field& f : fields) {
        for (const Target& t : targets) {
            // Only the id gets the wide limit: 128512 is a valid code point but would be refused
            // as a pixel amount.
            if (f.key == t.key && !parseInt(f.value, *t.field, t.field == &id ? kMaxCodePoint : kMaxMetric))
                return badField("char", f);
        }
    }
    const std::string where = "line " + std::to_string(_lineNumber) + ": char ";
    if (id < 0)
        return fail(where + "has no id");
    if (glyph.width < 0 || glyph.height < 0)
        return fail(where + std::to_string(id) + " has a negative size");
    glyph.id = static_cast<uint32_t>(id);
    if (glyph.chnl == 0)
        glyph.chnl = 15;
    // A repeated id replaces the earlier glyph and does not raise the count, so it is let through
    // even when the table is full.
    if (font.chars.size() == kMaxGlyphs && font.chars.count(glyph.id) == 0)
        return fail(where + std::to_string(id) + ": more than " + std::to_string(kMaxGlyphs) + " glyphs");
    // The glyph's page is not checked yet, because its page line may come later in the file;
    // parse() does that at the end.
    font.chars[glyph.id] = glyph;
    return true;
}

bool FontParser::parseKerning(const std::vector<Field>& fields, BMFontData& font) {
    int first = -1;
    int second = -1;
    int amount = 0;
    for (const Field& f : fields) {
        int* target = f.key == "first"    ? &first
                      : f.key == "second" ? &second
                      : f.key == "amount" ? &amount
                                          : nullptr;
        if (target && !parseInt(f.value, *target, target == &amount ? kMaxMetric : kMaxCodePoint))
            return badField("kerning", f);
    }
    if (first < 0 || second < 0)
        return fail("line " + std::to_string(_lineNumber) + ": kerning needs first and second");
    // The cast comes before the shift because shifting a 32-bit int by 32 is undefined. The pair
    // 65, 86 becomes 65 * 2^32 + 86 = 279172874326. getKerning() must build its key in the same
    // way.
    const uint64_t pair = (static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second);
    if (font.kernings.size() == kMaxKernings && font.kernings.count(pair) == 0)
        return fail("line " + std::to_string(_lineNumber) + ": more than " + std::to_string(kMaxKernings) +
                    " kerning pairs");
    // A line without an amount stores 0, and a repeated pair keeps the last amount.
    font.kernings[pair] = amount;
    return true;
}

// Makes the refusals that need no parsing first, then one pass over the lines, then the checks
// that span lines. On false, `font` may be partly filled.
bool FontParser::parse(const std::string& text, const std::string& fntPath, BMFontData& font) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return fail("the file is empty");
    if (text.size() > kMaxFileBytes)
        return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (text.compare(start, 1, "<") == 0)
        return fail("XML BMFont files are not supported (text format only)");
    if (text.compare(0, 3, "BMF") == 0)
        return fail("binary BMFont files are not supported (text format only)");
    // parseInt reads through c_str(), where an embedded zero byte would cut a value short and let
    // a damaged number pass.
    if (text.find('\0') != std::string::npos)
        return fail("not a text BMFont file");

    bool sawCommon = false;
    bool sawKnownTag = false;
    std::vector<Field> fields;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        // The last line may lack its newline; lineStart then becomes size() + 1 and the loop ends.
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        ++_lineNumber;
        const std::string tag = splitLine(text.substr(lineStart, lineEnd - lineStart), fields);
        lineStart = lineEnd + 1;
        bool ok = true;
        if (tag == "info") {
            ok = parseInfo(fields, font);
        } else if (tag == "common") {
            ok = parseCommon(fields, font);
            sawCommon = true;
        } else if (tag == "page") {
            ok = parsePage(fields, fntPath, font);
        } else if (tag == "char") {
            ok = parseChar(fields, font);
        } else if (tag == "kerning") {
            // The tags "chars" and "kernings" show that this is a font, but the totals they carry
            // are not used. Blank lines and unknown tags are skipped and prove nothing.
            ok = parseKerning(fields, font);
        } else if (tag != "chars" && tag != "kernings") {
            continue;
        }
        if (!ok)
            return false;
        sawKnownTag = true;
    }
    // Tested before the two checks below, so that some unrelated text is reported as no font at
    // all rather than as a font lacking its common line.
    if (!sawKnownTag)
        return fail("not a text BMFont file");
    if (!sawCommon)
        return fail("has no common line");
    if (font.pages.empty())
        return fail("has no page");
    // findPage() is a binary search, so the sort must come before the loop below and before the
    // font is handed out.
    std::sort(font.pages.begin(), font.pages.end(),
              [](const BMFontPage& a, const BMFontPage& b) { return a.id < b.id; });
    // A glyph line without a page field refers to page 0 and fails here if no page has that id.
    for (const auto& entry : font.chars) {
        if (!font.findPage(entry.second.page)) {
            return fail("char " + std::to_string(entry.first) + " uses missing page " +
                        std::to_string(entry.second.page));
        }
    }
    return true;
}

// `fntPath` serves to resolve page files, while `label` only names the font in the log.
std::unique_ptr<BMFontData> parseFont(const std::string& text, const std::string& fntPath,
                                      const std::string& label) {
    auto font = std::make_unique<BMFontData>();
    FontParser parser;
    if (!parser.parse(text, fntPath, *font)) {
        ENGINE_LOG_ERROR("fnt: %s: %s", label.c_str(), parser.error().c_str());
        return nullptr;
    }
    return font;
}

}  // namespace

// The pointer refers to an entry inside `chars`, so it must not outlive the font or that entry.
const BMFontChar* BMFontData::findChar(uint32_t codePoint) const {
    auto it = chars.find(codePoint);
    return it == chars.end() ? nullptr : &it->second;
}

// The order of the arguments matters: an amount stored for 65 then 86 is not found for 86 then 65.
int BMFontData::getKerning(uint32_t first, uint32_t second) const {
    if (kernings.empty())
        return 0;
    auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
}

const BMFontPage* BMFontData::findPage(int id) const {
    // Relies on `pages` being sorted by id. lower_bound gives the first page whose id is not below
    // the wanted one, so equality must still be tested: with ids 0 and 2, a search for 1 lands on
    // 2 and yields null.
    auto it = std::lower_bound(pages.begin(), pages.end(), id,
                               [](const BMFontPage& page, int wanted) { return page.id < wanted; });
    return it != pages.end() && it->id == id ? &*it : nullptr;
}

std::unique_ptr<BMFontData> BMFontReader::readFromMemory(const std::string& text,
                                                         const std::string& fntPath) {
    return parseFont(text, fntPath, fntPath);
}

std::unique_ptr<BMFontData> BMFontReader::read(const std::string& fntFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    std::string text;
    if (path.empty() || !FileUtils::getInstance()->getContents(path, text)) {
        ENGINE_LOG_ERROR("fnt: %s: cannot read the file", fntFile.c_str());
        return nullptr;
    }
    // Page files resolve against the full path, while the log shows the name the caller passed.
    return parseFont(text, path, fntFile);
}

}  // namespace engine
