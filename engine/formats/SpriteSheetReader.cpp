/*
 * Turns a sprite-sheet property list into plain frame geometry without loading the picture. Both
 * public readers end in parseSheet, which decodes the text into a Value tree and gives its root
 * dictionary to a SheetParser made for that one sheet. The parser settles the format and the
 * texture path, then sends each entry of the frames dictionary to the reader for its format,
 * checks the ranges and finally sorts the frames by name. The first failure ends the parse: its
 * reason is logged and the caller gets null, not a partial sheet. The sorted order is what
 * findFrame's binary search depends on.
 */
#include "engine/formats/SpriteSheetReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/internal/GeometryString.h"
#include "engine/formats/internal/PlistReader.h"

namespace engine {

namespace {

// Bounds far beyond any real sheet: a damaged or hostile file is refused before it costs much.
constexpr size_t kMaxFrames = size_t{1} << 16;
// Every position, size and offset, in sheet pixels (pictures are at most 16384 on a side).
constexpr float kMaxCoordinate = 1 << 16;

// The limit itself passes: 65536 is accepted, 65537 is not. strtod reads text such as "nan" or
// "inf" as a number, so non-finite values have to be turned away here.
bool inRange(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

bool inRange(const Vec2& v) {
    return inRange(v.x) && inRange(v.y);
}

bool inRange(const Size& s) {
    return inRange(s.width) && inRange(s.height);
}

bool inRange(const Rect& r) {
    return inRange(r.origin) && inRange(r.size);
}

// Integer, real and numeric text all count as numbers.
bool readNumber(const ValueMap& map, const char* key, float& out) {
    auto it = map.find(key);
    if (it == map.end())
        return false;
    const Value& v = it->second;
    switch (v.getType()) {
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            out = v.asFloat();
            return true;
        case Value::Type::STRING: {
            const std::string text = v.asString();
            char* end = nullptr;
            // strtod skips leading white space itself and the loop below skips trailing spaces, so
            // " 12 " reads as 12, while "12px" and empty text are refused with `out` untouched.
            double number = strtod(text.c_str(), &end);
            if (end == text.c_str())
                return false;
            while (*end == ' ')
                ++end;
            if (*end != '\0')
                return false;
            out = static_cast<float>(number);
            return true;
        }
        default:
            return false;
    }
}

bool hasKey(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

// A dot before the last slash belongs to a directory, not to an extension: "ui.v2/hero" becomes
// "ui.v2/hero.png", and "hero.plist" becomes "hero.png".
std::string withPngExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".png";
    return path.substr(0, dot) + ".png";
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Holds the state of one parse. Its readers return false after putting a reason in _error, and the
// callers pass that false straight up.
class SheetParser {
public:
    // Fills `sheet` as it goes, so after false it may be half filled and must be dropped; error()
    // then holds the reason.
    bool parse(const ValueMap& root, const std::string& plistPath, SpriteSheet& sheet);
    const std::string& error() const { return _error; }

private:
    bool fail(const std::string& reason) {
        _error = reason;
        return false;
    }
    // Needs frame.name, which parse() sets before it calls a format reader.
    bool frameFail(const SpriteSheetFrame& frame, const std::string& reason) {
        return fail("frame '" + frame.name + "' " + reason);
    }
    // The type of `out` picks the overload, and with it the text form expected: a rectangle, a
    // point or a size.
    bool readGeometry(const ValueMap& map, const char* key, Rect& out);
    bool readGeometry(const ValueMap& map, const char* key, Vec2& out);
    bool readGeometry(const ValueMap& map, const char* key, Size& out);
    bool parseFormat0(const ValueMap& map, SpriteSheetFrame& frame);
    bool parseFormat1Or2(const ValueMap& map, SpriteSheetFrame& frame);
    bool parseFormat3(const ValueMap& map, SpriteSheetFrame& frame);

    std::string _error;
    // Rewritten by each readGeometry call, so it has to be tested before the next one.
    std::string _badKey;
};

// Each reader: true and `out` set when present and well formed; false with _badKey set when malformed;
// false with _badKey empty when absent.
bool SheetParser::readGeometry(const ValueMap& map, const char* key, Rect& out) {
    // Cleared first, or a key left by an earlier call would make an absent value look malformed.
    _badKey.clear();
    auto it = map.find(key);
    if (it == map.end())
        return false;
    if (parseRectString(it->second.asString(), out))
        return true;
    _badKey = key;
    return false;
}

bool SheetParser::readGeometry(const ValueMap& map, const char* key, Vec2& out) {
    _badKey.clear();
    auto it = map.find(key);
    if (it == map.end())
        return false;
    if (parseVec2String(it->second.asString(), out))
        return true;
    _badKey = key;
    return false;
}

bool SheetParser::readGeometry(const ValueMap& map, const char* key, Size& out) {
    _badKey.clear();
    auto it = map.find(key);
    if (it == map.end())
        return false;
    if (parseSizeString(it->second.asString(), out))
        return true;
    _badKey = key;
    return false;
}

// Format 0 writes separate numbers instead of geometry strings. The four rectangle numbers are
// required; an offset or original size that cannot be read counts as absent, whereas the other
// formats refuse a malformed one.
bool SheetParser::parseFormat0(const ValueMap& map, SpriteSheetFrame& frame) {
    float x, y, w, h;
    if (!readNumber(map, "x", x) || !readNumber(map, "y", y) || !readNumber(map, "width", w) ||
        !readNumber(map, "height", h)) {
        return frameFail(frame, "needs numbers x, y, width and height");
    }
    frame.rect = Rect(x, y, w, h);
    float value;
    if (readNumber(map, "offsetX", value))
        frame.offset.x = value;
    if (readNumber(map, "offsetY", value))
        frame.offset.y = value;
    // Without original sizes the frame counts as untrimmed. Each side is replaced on its own when
    // its key is there.
    frame.originalSize = Size(w, h);
    if (readNumber(map, "originalWidth", value))
        frame.originalSize.width = value;
    if (readNumber(map, "originalHeight", value))
        frame.originalSize.height = value;
    return true;
}

bool SheetParser::parseFormat1Or2(const ValueMap& map, SpriteSheetFrame& frame) {
    if (!readGeometry(map, "frame", frame.rect)) {
        return frameFail(frame,
                         _badKey.empty() ? "has no frame rectangle" : "has a malformed frame rectangle");
    }
    // False with an empty _badKey means the key is absent, which is fine here: the frame keeps its
    // default offset.
    if (!readGeometry(map, "offset", frame.offset) && !_badKey.empty()) {
        return frameFail(frame, "has a malformed offset");
    }
    // Set before the read, because an absent sourceSize leaves this fallback in place.
    frame.originalSize = frame.rect.size;
    if (!readGeometry(map, "sourceSize", frame.originalSize) && !_badKey.empty()) {
        return frameFail(frame, "has a malformed sourceSize");
    }
    // Comes after sourceSize, since the offset worked out below needs the original size.
    if (readGeometry(map, "sourceColorRect", frame.sourceColorRect)) {
        frame.hasSourceColorRect = true;
        // Some tools round the written offset; the trimmed rectangle gives it exactly.
        const Rect& trim = frame.sourceColorRect;
        const Size& full = frame.originalSize;
        // Trim centre minus original centre, with y turned from down to up. A 40x20 trim at (10,
        // 5) in a 100x80 original has its centre at (30, 15) against (50, 40), which gives (-20,
        // 25).
        frame.offset = Vec2(trim.origin.x + trim.size.width / 2 - full.width / 2,
                            full.height / 2 - (trim.origin.y + trim.size.height / 2));
    } else if (!_badKey.empty()) {
        return frameFail(frame, "has a malformed sourceColorRect");
    }
    auto rotated = map.find("rotated");
    if (rotated != map.end())
        frame.rotated = rotated->second.asBool();
    return true;
}

bool SheetParser::parseFormat3(const ValueMap& map, SpriteSheetFrame& frame) {
    if (!readGeometry(map, "textureRect", frame.rect)) {
        return frameFail(frame, _badKey.empty() ? "has no textureRect" : "has a malformed textureRect");
    }
    // Writers disagree on textureRect's size for rotated frames; spriteSize is the unrotated one.
    if (!readGeometry(map, "spriteSize", frame.rect.size) && !_badKey.empty()) {
        return frameFail(frame, "has a malformed spriteSize");
    }
    if (!readGeometry(map, "spriteOffset", frame.offset) && !_badKey.empty()) {
        return frameFail(frame, "has a malformed spriteOffset");
    }
    // Taken after spriteSize has replaced the rectangle's size, so the fallback is the unrotated
    // size as well.
    frame.originalSize = frame.rect.size;
    if (!readGeometry(map, "spriteSourceSize", frame.originalSize) && !_badKey.empty()) {
        return frameFail(frame, "has a malformed spriteSourceSize");
    }
    if (readGeometry(map, "anchor", frame.anchor)) {
        frame.hasAnchor = true;
    } else if (!_badKey.empty()) {
        return frameFail(frame, "has a malformed anchor");
    }
    auto rotated = map.find("textureRotated");
    if (rotated != map.end())
        frame.rotated = rotated->second.asBool();
    auto aliases = map.find("aliases");
    if (aliases != map.end()) {
        if (aliases->second.getType() != Value::Type::VECTOR)
            return frameFail(frame, "has aliases that are not an array");
        for (const Value& alias : aliases->second.asValueVector()) {
            if (alias.getType() != Value::Type::STRING)
                return frameFail(frame, "has an alias that is not a string");
            frame.aliases.push_back(alias.asString());
        }
    }
    return true;
}

bool SheetParser::parse(const ValueMap& root, const std::string& plistPath, SpriteSheet& sheet) {
    auto frames = root.find("frames");
    if (frames == root.end() || frames->second.getType() != Value::Type::MAP)
        return fail("has no frames dictionary");

    auto metadataIt = root.find("metadata");
    // Missing metadata is allowed: Value::Null takes its place and the format stays 0.
    const Value& metadataValue = metadataIt == root.end() ? Value::Null : metadataIt->second;
    if (!metadataValue.isNull() && metadataValue.getType() != Value::Type::MAP)
        return fail("metadata is not a dictionary");
    const ValueMap& metadata = metadataValue.asValueMap();
    if (hasKey(metadata, "format")) {
        float format = 0;
        if (!readNumber(metadata, "format", format))
            return fail("metadata format is not a number");
        // Compared before the cast to int, so 2.5 is refused instead of being cut to 2.
        if (format != 0 && format != 1 && format != 2 && format != 3) {
            return fail("unsupported format " + metadata.at("format").asString());
        }
        sheet.format = static_cast<int>(format);
    }
    if (!readGeometry(metadata, "size", sheet.textureSize) && !_badKey.empty())
        return fail("metadata size is malformed");

    // textureFileName wins when both are there; an empty name counts as absent.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        auto it = metadata.find(key);
        if (it != metadata.end() && !it->second.asString().empty()) {
            sheet.textureFileName = it->second.asString();
            break;
        }
    }
    // A sheet "ui/icons.plist" that names no texture gets "icons.png", looked for next to the
    // sheet.
    if (sheet.textureFileName.empty())
        sheet.textureFileName = withPngExtension(baseName(plistPath));
    sheet.texturePath = FileUtils::pathRelativeTo(plistPath, sheet.textureFileName);

    // Checked before the loop, so an oversized dictionary costs no frame storage.
    if (frames->second.asValueMap().size() > kMaxFrames)
        return fail("has more than " + std::to_string(kMaxFrames) + " frames");
    if (!inRange(sheet.textureSize))
        return fail("metadata size is out of range");
    for (const auto& entry : frames->second.asValueMap()) {
        SpriteSheetFrame frame;
        frame.name = entry.first;
        if (entry.second.getType() != Value::Type::MAP)
            return frameFail(frame, "is not a dictionary");
        const ValueMap& map = entry.second.asValueMap();
        // Formats 1 and 2 share their keys and therefore one reader.
        bool ok = sheet.format == 0   ? parseFormat0(map, frame)
                  : sheet.format == 3 ? parseFormat3(map, frame)
                                      : parseFormat1Or2(map, frame);
        if (!ok)
            return false;
        // NaN compares false in each of these tests and gets past them; the range test below
        // catches it.
        if (frame.rect.size.width < 0 || frame.rect.size.height < 0 || frame.originalSize.width < 0 ||
            frame.originalSize.height < 0) {
            return frameFail(frame, "has a negative size");
        }
        if (!inRange(frame.rect) || !inRange(frame.offset) || !inRange(frame.originalSize) ||
            !inRange(frame.sourceColorRect) || !inRange(frame.anchor)) {
            return frameFail(frame, "has a number out of range");
        }
        sheet.frames.push_back(std::move(frame));
    }
    // Must use the same name comparison as the binary search in findFrame.
    std::sort(sheet.frames.begin(), sheet.frames.end(),
              [](const SpriteSheetFrame& a, const SpriteSheetFrame& b) { return a.name < b.name; });
    return true;
}

// `plistPath` serves to place the texture, `label` to name the sheet in log lines. The sheet is
// owned here, so a failed parse frees whatever was filled in.
std::unique_ptr<SpriteSheet> parseSheet(const char* data, size_t size, const std::string& plistPath,
                                        const std::string& label) {
    Value root;
    std::string error;
    if (!parsePlist(data, size, root, error)) {
        ENGINE_LOG_ERROR("sheet: %s: %s", label.c_str(), error.c_str());
        return nullptr;
    }
    if (root.getType() != Value::Type::MAP) {
        ENGINE_LOG_ERROR("sheet: %s: the root is not a dictionary", label.c_str());
        return nullptr;
    }
    auto sheet = std::make_unique<SpriteSheet>();
    SheetParser parser;
    if (!parser.parse(root.asValueMap(), plistPath, *sheet)) {
        ENGINE_LOG_ERROR("sheet: %s: %s", label.c_str(), parser.error().c_str());
        return nullptr;
    }
    return sheet;
}

}  // namespace

// A frame's own name wins over another frame's alias, because aliases are searched only when no
// name matches. That second search walks the frames one by one. The pointer refers into `frames`
// and lasts until that vector changes.
const SpriteSheetFrame* SpriteSheet::findFrame(const std::string& name) const {
    auto named = std::lower_bound(frames.begin(), frames.end(), name,
                                  [](const SpriteSheetFrame& frame, const std::string& wanted) { return frame.name < wanted; });
    if (named != frames.end() && named->name == name)
        return &*named;
    for (const SpriteSheetFrame& frame : frames) {
        if (std::find(frame.aliases.begin(), frame.aliases.end(), name) != frame.aliases.end())
            return &frame;
    }
    return nullptr;
}

std::unique_ptr<SpriteSheet> SpriteSheetReader::read(const std::string& plistFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    std::string data;
    if (path.empty() || !FileUtils::getInstance()->getContents(path, data)) {
        ENGINE_LOG_ERROR("sheet: %s: cannot read the file", plistFile.c_str());
        return nullptr;
    }
    // The resolved path places the texture, while log lines show the name the caller passed.
    return parseSheet(data.data(), data.size(), path, plistFile);
}

std::unique_ptr<SpriteSheet> SpriteSheetReader::readFromMemory(const char* data, size_t size,
                                                               const std::string& plistPath) {
    return parseSheet(data, size, plistPath, plistPath);
}

}  // namespace engine
