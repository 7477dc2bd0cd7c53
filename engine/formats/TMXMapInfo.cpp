/*
 * Reads an orthogonal TMX map, together with its external tilesets and object templates, into a
 * TMXMapInfo. Both public entry points go through TMXMapParser::run, which creates the map, lets
 * the parser walk the XML and returns null after one logged error when any part fails. Elements
 * are handled in document order and gids are checked against the tilesets read so far, so a
 * tileset must come before the layers that use it. Groups hand their offset, opacity and
 * visibility down by recursion. The gid table that indexTilesets builds speeds up look-ups both
 * during the parse and afterwards.
 */
#include "engine/formats/TMXMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/formats/internal/TMXImageSize.h"
#include "engine/formats/internal/TMXLimits.h"
#include "engine/formats/internal/TMXTileDataDecoder.h"

// Sections, in file order:
//   text and numbers      textOf, parseNumber, parseUnsigned32
//   paths                 normalPath, resolvedNextTo
//   tiles and shapes      tilesAlong, wholePixels, isShapeElement, shapeOf
//   the parser            ObjectTemplate, TMXMapParser, its attribute and property readers
//   tilesets              parseTilesetBody, parseTileset
//   tile layers           readGroupState, parseLayerData, parseLayer
//   objects               loadTemplate, parseObjectGid, parsePoints, parseObject, the id readers,
//                         parseObjectGroup
//   the map               parseLayers, parseMap, parseDocument
//   the public reader     TMXMapInfo::parse and the rest of TMXMapInfo

namespace engine {

namespace {

// The extra flag keeps text made of white space alone when it is an element's sole child, so a
// property whose text is just spaces does not turn empty.
constexpr unsigned int kXmlOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// --- text and numbers ---

std::string textOf(const pugi::xml_node& node) {
    // One element's text can arrive in several nodes, for example around a CDATA section, so the
    // pieces are joined. Text inside child elements is left out.
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return text;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The whole text is one finite number (surrounding spaces allowed).
bool parseNumber(const char* text, double& out) {
    // strtod skips leading white space itself. It returns infinity for text such as 1e999 and also
    // reads "inf" and "nan", all of which the isfinite test refuses. `out` changes only on
    // success.
    char* end = nullptr;
    double value = strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return false;
    while (isSpace(*end))
        ++end;
    if (*end != '\0')
        return false;
    out = value;
    return true;
}

bool parseUnsigned32(const char* text, uint32_t& out) {
    while (isSpace(*text))
        ++text;
    // strtoull accepts a minus sign and wraps the value, so the first character must be a digit:
    // "-1" is refused instead of becoming a huge number.
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    while (isSpace(*end))
        ++end;
    if (*end != '\0' || errno == ERANGE || value > UINT32_MAX)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// --- paths ---

// `a/b/../c` as `a/c`: paths built next to different files compare equal when they name the same file.
std::string normalPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

// Template and tileset paths both come from here, which lets parseObjectGid match them by
// comparing text.
std::string resolvedNextTo(const std::string& base, const std::string& relative) {
    return normalPath(FileUtils::pathRelativeTo(base, relative));
}

// --- tiles and shapes ---

// Tiles of `tile` pixels with `spacing` between them and `margin` around the block, along `extent`
// pixels of the image, counted as Tiled counts them: the margin is taken off once.
// 64-bit: the written values may each be as large as an int.
int64_t tilesAlong(int extent, int tile, int margin, int spacing) {
    // The last tile has no spacing after it, so one spacing is added to make every tile take a
    // full step. Extent 100, tile 32, margin 1 and spacing 2 give 101 / 34, so 2 tiles. A margin
    // wider than the image makes the room negative, which ends as 0.
    const int64_t room = int64_t{extent} - margin + spacing;
    return std::max<int64_t>(0, room / (int64_t{tile} + spacing));
}

// The file's coordinates as whole pixels: fractions are dropped, as an integer read of the text would.
int wholePixels(double value) {
    // Rounds toward zero: 7.9 gives 7 and -7.9 gives -7. Callers test against kTMXMaxCoordinate
    // first, since casting a double outside int's range is undefined.
    return static_cast<int>(std::trunc(value));
}

// A plain rectangle has no element of its own, so an object with none of these is one.
bool isShapeElement(const pugi::xml_node& node) {
    const char* name = node.name();
    return strcmp(name, "polyline") == 0 || strcmp(name, "polygon") == 0 || strcmp(name, "ellipse") == 0 ||
           strcmp(name, "point") == 0 || strcmp(name, "text") == 0;
}

// The first shape child counts; without one the result is a null node, which tests false.
pugi::xml_node shapeOf(const pugi::xml_node& object) {
    for (pugi::xml_node child = object.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && isShapeElement(child))
            return child;
    }
    return {};
}

// What a layer inherits from the groups around it. The defaults are neutral: no offset, fully
// opaque, visible.
struct GroupState {
    Vec2 offset;
    float opacity = 1;
    bool visible = true;
};

// --- the parser ---

// An object template (.tx): the object whose attributes, properties and shape fill in what an
// instance leaves out, and the tileset its gid refers to.
struct ObjectTemplate {
    // Owns the nodes that `object` points into, so the two have to live and die together.
    pugi::xml_document document;
    pugi::xml_node object;
    // Where the template's own gid numbering starts; the map may give the same tileset another
    // first gid.
    uint32_t tilesetFirstGid = 0;
    std::string tilesetPath;
};

}  // namespace

// Fills one map and holds what is needed just while reading it. Failures are recorded through
// fail() and travel up as false, or as null from loadTemplate, so each caller has to stop at once.
class TMXMapParser {
public:
    // The map in `data` read from `mapPath`, or null after logging one error line naming `label`.
    static std::unique_ptr<TMXMapInfo> run(const char* data, size_t size, const std::string& mapPath,
                                           const std::string& label, float contentScaleFactor);

private:
    TMXMapParser(TMXMapInfo& map, const std::string& mapPath) : _map(map), _mapPath(mapPath) {}

    bool parseDocument(const char* data, size_t size);
    const std::string& error() const { return _error; }

    // The first reason is kept, because the innermost failure is the most precise one. Returning
    // false lets callers write `return fail(...)`.
    bool fail(const std::string& reason) {
        if (_error.empty())
            _error = reason;
        return false;
    }
    // Attribute readers: a missing optional attribute leaves `out` as it is.
    bool readNumber(const pugi::xml_attribute& attribute, const char* name, const std::string& owner,
                    bool required, double& out);
    // `out` must hold the default before the call, as a missing optional attribute leaves it
    // there.
    bool readInt(const pugi::xml_node& node, const char* name, const std::string& owner, bool required,
                 int& out, int minimum);

    // A tileset of the map holds this gid (flags cleared, not 0).
    bool covers(uint32_t gid) const;
    // Counts `cells` more of 4 bytes against the map's budget; false, with the error, past it.
    bool takeCellBytes(const std::string& owner, uint64_t cells);
    bool parseMap(const pugi::xml_node& node);
    bool parseTileset(const pugi::xml_node& node);
    bool parseTilesetBody(const pugi::xml_node& node, const std::string& basePath, const std::string& owner,
                          TMXTilesetInfo& tileset);
    bool parseLayers(const pugi::xml_node& parent, const GroupState& state, int depth);
    // The layer's id as written, or, when it has none, the next free one as Tiled numbers them on load.
    bool readLayerId(const pugi::xml_node& node, const std::string& owner, int& id);
    bool readObjectId(const pugi::xml_node& node, const std::string& owner, int& id);
    bool readGroupState(const pugi::xml_node& node, const std::string& owner, const GroupState& parent,
                        GroupState& state);
    bool parseLayer(const pugi::xml_node& node, const GroupState& state);
    bool parseLayerData(const pugi::xml_node& data, const std::string& owner, size_t cells,
                        std::vector<uint32_t>& raw);
    bool parseObjectGroup(const pugi::xml_node& node, const GroupState& state);
    bool parseObject(const pugi::xml_node& node, const std::string& groupOwner, size_t index,
                     ValueMap& object);
    bool parseObjectGid(const pugi::xml_attribute& attribute, const ObjectTemplate* objectTemplate,
                        const std::string& owner, uint32_t& gid, uint32_t& flags);
    bool parsePoints(const pugi::xml_node& shape, const std::string& owner, ValueVector& points);
    bool parseProperties(const pugi::xml_node& owner, const std::string& ownerName, int depth, ValueMap& out);
    const ObjectTemplate* loadTemplate(const std::string& source, const std::string& owner);
    bool loadXml(const std::string& path, const std::string& what, pugi::xml_document& document);

    TMXMapInfo& _map;
    // Sources written in the map resolve next to this path; those written in an external tileset
    // or a template resolve next to that file.
    std::string _mapPath;
    std::string _error;
    uint64_t _cellBytes = 0;  // over all tile layers so far
    // Keyed by normalised path, so a template shared by many objects is read once. The pointers
    // loadTemplate returns last as long as this parser.
    std::unordered_map<std::string, std::unique_ptr<ObjectTemplate>> _templates;
};

bool TMXMapParser::covers(uint32_t gid) const {
    const TMXTilesetInfo* tileset = _map.getTilesetForGID(gid);
    if (!tileset)
        return false;
    // Image collections number their tiles freely; a single image holds exactly tileCount of them.
    return tileset->imageSource.empty() || tileset->tileCount == 0 ||
           gid - tileset->firstGid < static_cast<uint32_t>(tileset->tileCount);
}

// A layer is charged once for its gids and a second time if it needs flags. _cellBytes grows only
// after passing the test below, so it stays within kTMXMaxCellBytes and the subtraction cannot
// wrap.
bool TMXMapParser::takeCellBytes(const std::string& owner, uint64_t cells) {
    // Compared before it is added: the sides of a layer may each be as large as an int.
    if (cells <= (kTMXMaxCellBytes - _cellBytes) / 4) {
        _cellBytes += cells * 4;
        return true;
    }
    // Worked out in double because four times the cells may not fit in 64 bits. Rounding up keeps
    // a total just past a whole number of MiB from being shown as equal to it.
    const double mebibytes = (static_cast<double>(_cellBytes) + 4.0 * static_cast<double>(cells)) / (1 << 20);
    return fail(owner + " (" + std::to_string(cells) + " cells) takes the tile layers to " +
                std::to_string(static_cast<uint64_t>(std::ceil(mebibytes))) + " MiB, past the " +
                std::to_string(kTMXMaxCellBytes >> 20) + " MiB a map may hold");
}

bool TMXMapParser::readNumber(const pugi::xml_attribute& attribute, const char* name,
                              const std::string& owner, bool required, double& out) {
    if (!attribute)
        return required ? fail(owner + " has no " + name) : true;
    // An attribute that is present but empty counts as bad, not as missing.
    if (!parseNumber(attribute.value(), out))
        return fail(owner + " has a bad " + name + " '" + attribute.value() + "'");
    return true;
}

bool TMXMapParser::readInt(const pugi::xml_node& node, const char* name, const std::string& owner,
                           bool required, int& out, int minimum) {
    // Starts from the default, which then goes through the same range test: a default below
    // `minimum` fails even when the attribute is absent.
    double value = out;
    if (!readNumber(node.attribute(name), name, owner, required, value))
        return false;
    // Tested while still a double, so "64.0" passes, "64.5" fails and a value past INT_MAX is
    // refused before the cast.
    if (value != std::floor(value) || value < minimum || value > INT_MAX) {
        return fail(owner + " has a bad " + name + " '" + node.attribute(name).value() + "'");
    }
    out = static_cast<int>(value);
    return true;
}

bool TMXMapParser::loadXml(const std::string& path, const std::string& what, pugi::xml_document& document) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(path, data))
        return fail(what + ": cannot read the file");
    // load_buffer makes its own copy of the text, so the document outlives `data`.
    pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size(), kXmlOptions);
    if (!parsed) {
        return fail(what + ": bad XML at byte " + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    }
    return true;
}

bool TMXMapParser::parseProperties(const pugi::xml_node& owner, const std::string& ownerName, int depth,
                                   ValueMap& out) {
    if (depth > kTMXMaxDepth)
        return fail(ownerName + ": properties nested too deeply");
    // An entry already in `out` under the same name is overwritten, which parseObject uses to lay
    // an instance's properties over its template's. An owner without a properties element adds
    // nothing.
    for (pugi::xml_node property : owner.child("properties").children("property")) {
        const std::string name = property.attribute("name").value();
        if (name.empty())
            return fail(ownerName + " has a property without a name");
        if (std::string(property.attribute("type").value()) == "class") {
            ValueMap members;
            if (!parseProperties(property, ownerName + " property '" + name + "'", depth + 1, members))
                return false;
            // A class value replaces a whole earlier entry of that name; the members of the two
            // are not merged.
            out[name] = Value(std::move(members));
            continue;
        }
        // Multi-line strings are written as the element's text instead of a value attribute.
        pugi::xml_attribute value = property.attribute("value");
        out[name] = Value(value ? std::string(value.value()) : textOf(property));
    }
    return true;
}

// --- tilesets ---

bool TMXMapParser::parseTilesetBody(const pugi::xml_node& node, const std::string& basePath,
                                    const std::string& owner, TMXTilesetInfo& tileset) {
    // `basePath` is the file this node was read from, the map or the external tileset file, since
    // the image source is relative to it.
    tileset.name = node.attribute("name").value();
    int tileWidth = 0;
    int tileHeight = 0;
    // A tile side of at least 1 and a spacing of at least 0 keep the divisor in tilesAlong above
    // zero.
    if (!readInt(node, "tilewidth", owner, true, tileWidth, 1) ||
        !readInt(node, "tileheight", owner, true, tileHeight, 1) ||
        !readInt(node, "spacing", owner, false, tileset.spacing, 0) ||
        !readInt(node, "margin", owner, false, tileset.margin, 0) ||
        !readInt(node, "tilecount", owner, false, tileset.tileCount, 0) ||
        !readInt(node, "columns", owner, false, tileset.columns, 0)) {
        return false;
    }
    if (pugi::xml_attribute alignment = node.attribute("objectalignment"))
        tileset.objectAlignment = alignment.value();
    // Called just for its check, and the anchor is thrown away. parseObject later asks for it
    // again without testing the result, so a bad alignment has to be stopped here.
    Vec2 anchor;
    if (!TMXTilesetInfo::objectAnchor(tileset.objectAlignment, anchor))
        return fail(owner + " has a bad objectalignment '" + tileset.objectAlignment + "'");
    tileset.tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    if (pugi::xml_node offset = node.child("tileoffset")) {
        double x = 0;
        double y = 0;
        if (!readNumber(offset.attribute("x"), "tile offset x", owner, false, x) ||
            !readNumber(offset.attribute("y"), "tile offset y", owner, false, y)) {
            return false;
        }
        tileset.tileOffset = Vec2(static_cast<float>(x), static_cast<float>(y));
    }
    // Without an image element this is an image collection: imageSource stays empty, and covers()
    // then accepts any gid in the tileset's range.
    if (pugi::xml_node image = node.child("image")) {
        tileset.imageSource = image.attribute("source").value();
        if (tileset.imageSource.empty())
            return fail(owner + " has an image without a source");
        tileset.imagePath = resolvedNextTo(basePath, tileset.imageSource);
        // Zero stands for a side the file does not give.
        int width = 0;
        int height = 0;
        if (!readInt(image, "width", owner + " image", false, width, 0) ||
            !readInt(image, "height", owner + " image", false, height, 0)) {
            return false;
        }
        Size actual;
        // The picture's real size takes the place of the written one. A picture that cannot be
        // measured is no error: the written size is then used.
        const bool imageRead = readTMXImageSize(tileset.imagePath, actual);
        if (imageRead) {
            width = static_cast<int>(actual.width);
            height = static_cast<int>(actual.height);
        }
        tileset.imageSize = Size(static_cast<float>(width), static_cast<float>(height));
        // A 256x128 image of 32x32 tiles without margin or spacing gives 8 columns and 4 rows, so
        // 32 tiles.
        const int64_t columns = tilesAlong(width, tileWidth, tileset.margin, tileset.spacing);
        const int64_t rows = tilesAlong(height, tileHeight, tileset.margin, tileset.spacing);
        // Each count is at most INT_MAX, so the 64-bit product cannot overflow; it must be tested
        // before the casts to int below.
        if (columns * rows > INT_MAX)
            return fail(owner + " has too many tiles in its image");
        // Counts taken from the real picture replace the written ones. Counts taken from the
        // written size just fill gaps: columns when it is 0, tilecount when its attribute is
        // absent.
        if (imageRead || (tileset.columns == 0 && width > 0))
            tileset.columns = static_cast<int>(columns);
        if (imageRead || (!node.attribute("tilecount") && width > 0 && height > 0))
            tileset.tileCount = static_cast<int>(columns * rows);
    }
    if (!parseProperties(node, owner, 0, tileset.properties))
        return false;
    for (pugi::xml_node tile : node.children("tile")) {
        int id = -1;
        if (!readInt(tile, "id", owner + " tile", true, id, 0))
            return false;
        ValueMap properties;
        if (!parseProperties(tile, owner + " tile " + std::to_string(id), 0, properties))
            return false;
        // Keyed by the tile's id inside the tileset, not by gid. Tiles without properties get no
        // entry, and for a repeated id the later non-empty set wins.
        if (!properties.empty())
            tileset.tileProperties[static_cast<uint32_t>(id)] = std::move(properties);
    }
    return true;
}

bool TMXMapParser::parseTileset(const pugi::xml_node& node) {
    TMXTilesetInfo tileset;
    const std::string source = node.attribute("source").value();
    // Used in error messages. An external tileset is named by its source, because its name is
    // written in its own file.
    std::string owner = "tileset '" + std::string(node.attribute("name").value()) + "'";
    if (!source.empty())
        owner = "tileset " + source;
    uint32_t firstGid = 0;
    if (!node.attribute("firstgid"))
        return fail(owner + " has no firstgid");
    // 0 marks an empty cell, so numbering starts at 1. A first gid with flag bits set could not be
    // matched once those bits are masked off a cell.
    if (!parseUnsigned32(node.attribute("firstgid").value(), firstGid) || firstGid == 0 ||
        (firstGid & kTMXFlagsMask) != 0) {
        return fail(owner + " has a bad firstgid '" + node.attribute("firstgid").value() + "'");
    }
    tileset.firstGid = firstGid;
    // Tiled writes tilesets in rising firstgid order; the per-tile look-up relies on it.
    if (!_map._tilesets.empty() && firstGid <= _map._tilesets.back().firstGid)
        return fail(owner + " has a firstgid not above the previous tileset's");
    // Keeps a tileset's index plus 1 within the 16-bit entries of the gid table.
    if (_map._tilesets.size() == kTMXMaxTilesets)
        return fail("more than " + std::to_string(kTMXMaxTilesets) + " tilesets");
    if (source.empty()) {
        if (!parseTilesetBody(node, _mapPath, owner, tileset))
            return false;
    } else {
        tileset.sourceFile = resolvedNextTo(_mapPath, source);
        // Needed just until parseTilesetBody has copied what it keeps, so it may go at the end of
        // this block.
        pugi::xml_document document;
        if (!loadXml(tileset.sourceFile, owner, document))
            return false;
        pugi::xml_node root = document.document_element();
        if (std::string(root.name()) != "tileset")
            return fail(owner + ": the root element is not <tileset>");
        if (!parseTilesetBody(root, tileset.sourceFile, owner, tileset))
            return false;
    }
    // From here until the next indexTilesets call the gid table is out of date, and
    // getTilesetForGID uses its binary search instead.
    _map._tilesets.push_back(std::move(tileset));
    return true;
}

// --- tile layers ---

bool TMXMapParser::readGroupState(const pugi::xml_node& node, const std::string& owner,
                                  const GroupState& parent, GroupState& state) {
    double offsetX = 0;
    double offsetY = 0;
    double opacity = 1;
    if (!readNumber(node.attribute("offsetx"), "offsetx", owner, false, offsetX) ||
        !readNumber(node.attribute("offsety"), "offsety", owner, false, offsetY) ||
        !readNumber(node.attribute("opacity"), "opacity", owner, false, opacity)) {
        return false;
    }
    // A layer at (5, 3) with opacity 0.5, inside a group at (10, 0) with opacity 0.5, ends at (15,
    // 3) with opacity 0.25.
    state.offset = parent.offset + Vec2(static_cast<float>(offsetX), static_cast<float>(offsetY));
    state.opacity = parent.opacity * static_cast<float>(opacity);
    // Just the text "0" hides. A missing attribute reads as empty text and leaves the layer as
    // visible as its parent.
    state.visible = parent.visible && std::string(node.attribute("visible").value()) != "0";
    return true;
}

bool TMXMapParser::parseLayerData(const pugi::xml_node& data, const std::string& owner, size_t cells,
                                  std::vector<uint32_t>& raw) {
    // Chunks belong to infinite maps, which have no fixed width x height block of cells to fill.
    if (data.child("chunk"))
        return fail(owner + " holds chunks (infinite map data)");
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    std::string reason;
    // No encoding means the plain XML form, with one tile element per cell.
    if (encoding.empty()) {
        if (!compression.empty())
            return fail(owner + ": compression '" + compression + "' without an encoding");
        raw.clear();
        // `cells` has already passed takeCellBytes, so the file cannot make this reservation
        // larger than the map's budget.
        raw.reserve(cells);
        for (pugi::xml_node tile : data.children("tile")) {
            // A tile element without a gid is an empty cell and still takes its place in the row.
            uint32_t gid = 0;
            pugi::xml_attribute gidAttribute = tile.attribute("gid");
            if (gidAttribute && !parseUnsigned32(gidAttribute.value(), gid)) {
                return fail(owner + " has a bad tile gid '" + gidAttribute.value() + "'");
            }
            // Tested before adding, so surplus tiles never grow the vector past its reservation.
            if (raw.size() == cells)
                return fail(owner + " has more than " + std::to_string(cells) + " tiles");
            raw.push_back(gid);
        }
        if (raw.size() != cells) {
            return fail(owner + " has " + std::to_string(raw.size()) + " tiles, expected " +
                        std::to_string(cells));
        }
        return true;
    }
    if (encoding == "csv") {
        if (!compression.empty())
            return fail(owner + ": compression '" + compression + "' with csv data");
        if (!TMXTileDataDecoder::decodeCsv(textOf(data), cells, raw, reason))
            return fail(owner + ": " + reason);
        return true;
    }
    if (encoding == "base64") {
        if (!TMXTileDataDecoder::decodeBase64(textOf(data), compression, cells, raw, reason)) {
            return fail(owner + ": " + reason);
        }
        return true;
    }
    return fail(owner + ": unknown encoding '" + encoding + "'");
}

bool TMXMapParser::parseLayer(const pugi::xml_node& node, const GroupState& parent) {
    TMXLayerInfo layer;
    layer.name = node.attribute("name").value();
    const std::string owner = "layer '" + layer.name + "'";
    GroupState state;
    // Defaults for a layer that writes no size of its own.
    layer.width = static_cast<int>(_map._mapSize.width);
    layer.height = static_cast<int>(_map._mapSize.height);
    if (!readLayerId(node, owner, layer.id) || !readInt(node, "width", owner, false, layer.width, 1) ||
        !readInt(node, "height", owner, false, layer.height, 1) ||
        !readGroupState(node, owner, parent, state)) {
        return false;
    }
    layer.offset = state.offset;
    layer.opacity = state.opacity;
    layer.visible = state.visible;
    // Multiplied in 64 bits, since the product of two int sides may not fit in 32.
    const uint64_t cells = static_cast<uint64_t>(layer.width) * static_cast<uint64_t>(layer.height);
    // Charged before the data is decoded, so an oversized layer is refused before its cells are
    // allocated.
    if (!takeCellBytes(owner, cells))
        return false;
    if (!parseProperties(node, owner, 0, layer.properties))
        return false;
    pugi::xml_node data = node.child("data");
    if (!data)
        return fail(owner + " has no data");
    if (!parseLayerData(data, owner, static_cast<size_t>(cells), layer.gids))
        return false;
    // Tilesets may have been added since the last layer. covers() runs for every non-empty cell
    // below, and with a current table its look-up is a plain array read.
    _map.indexTilesets();
    // The flip bits move to their own cells only in a layer that has some.
    for (size_t i = 0; i < layer.gids.size(); ++i) {
        // Flags still included: 0x80000005 splits into gid 5 and the horizontal flip bit.
        const uint32_t raw = layer.gids[i];
        const uint32_t gid = raw & ~kTMXFlagsMask;
        if (gid != 0 && !covers(gid)) {
            return fail(owner + " uses gid " + std::to_string(gid) + ", which no tileset covers");
        }
        if (raw != gid) {
            // The first flipped cell pays for a second array of the layer's size. resize fills it
            // with zeros, so the cells already passed read as unflipped.
            if (layer.flags.empty()) {
                if (!takeCellBytes(owner, cells))
                    return false;
                layer.flags.resize(layer.gids.size());
            }
            layer.flags[i] = raw & kTMXFlagsMask;
            layer.gids[i] = gid;
        }
    }
    _map._layers.push_back(std::move(layer));
    return true;
}

// --- objects ---

const ObjectTemplate* TMXMapParser::loadTemplate(const std::string& source, const std::string& owner) {
    // The source is relative to the map. On failure the result is null and the reason is already
    // recorded; otherwise the template belongs to _templates.
    const std::string path = resolvedNextTo(_mapPath, source);
    auto cached = _templates.find(path);
    if (cached != _templates.end())
        return cached->second.get();
    auto objectTemplate = std::make_unique<ObjectTemplate>();
    const std::string what = owner + " template " + source;
    if (!loadXml(path, what, objectTemplate->document))
        return nullptr;
    pugi::xml_node root = objectTemplate->document.document_element();
    objectTemplate->object = root.child("object");
    if (std::string(root.name()) != "template" || !objectTemplate->object) {
        fail(what + " is not an object template");
        return nullptr;
    }
    if (pugi::xml_node tileset = root.child("tileset")) {
        // A tileset element has to give both parts. A missing firstgid reads as empty text, which
        // is not a number, and so fails too.
        if (!parseUnsigned32(tileset.attribute("firstgid").value(), objectTemplate->tilesetFirstGid) ||
            tileset.attribute("source").empty()) {
            fail(what + " has a bad tileset reference");
            return nullptr;
        }
        // Resolved next to the template file, not next to the map.
        objectTemplate->tilesetPath = resolvedNextTo(path, tileset.attribute("source").value());
    }
    // Stored once complete, so a template that failed never enters the cache.
    return _templates.emplace(path, std::move(objectTemplate)).first->second.get();
}

bool TMXMapParser::parseObjectGid(const pugi::xml_attribute& attribute, const ObjectTemplate* objectTemplate,
                                  const std::string& owner, uint32_t& gid, uint32_t& flags) {
    uint32_t raw = 0;
    if (!parseUnsigned32(attribute.value(), raw))
        return fail(owner + " has a bad gid '" + attribute.value() + "'");
    gid = raw & ~kTMXFlagsMask;
    flags = raw & kTMXFlagsMask;
    // A gid that only the template gives counts in the template's own tileset numbering.
    if (objectTemplate && attribute == objectTemplate->object.attribute("gid")) {
        // xml_attribute compares by identity, not by text. This branch therefore runs when the
        // instance left gid out and parseObject fell back to the template, and not when both
        // merely write the same number.
        const TMXTilesetInfo* match = nullptr;
        for (const TMXTilesetInfo& tileset : _map._tilesets) {
            if (tileset.sourceFile == objectTemplate->tilesetPath)
                match = &tileset;
        }
        if (!match || gid < objectTemplate->tilesetFirstGid) {
            return fail(owner + ": its template's tileset is not one of the map's");
        }
        // Moves the gid from the template's numbering to the map's. With a template firstgid of 1
        // and a map firstgid of 101, gid 5 becomes 5 - 1 + 101 = 105. The test above keeps the
        // subtraction from wrapping.
        gid = gid - objectTemplate->tilesetFirstGid + match->firstGid;
    }
    // gid 0 passes and leaves the object without a tile.
    if (gid != 0 && !covers(gid)) {
        return fail(owner + " uses gid " + std::to_string(gid) + ", which no tileset covers");
    }
    return true;
}

bool TMXMapParser::parsePoints(const pugi::xml_node& shape, const std::string& owner, ValueVector& points) {
    // A missing attribute reads as empty text, so `p` can be followed without a null test.
    const char* p = shape.attribute("points").value();
    if (*p == '\0')
        return fail(owner + " has no points");
    while (*p) {
        while (isSpace(*p))
            ++p;
        if (*p == '\0')
            break;
        double coordinates[2];
        for (int k = 0; k < 2; ++k) {
            char* end = nullptr;
            coordinates[k] = strtod(p, &end);
            // x must be followed directly by a comma, y by white space or the end: "0,0 10,-5"
            // gives two points and "1 ,2" is refused.
            bool separatorOk = k == 0 ? *end == ',' : (*end == '\0' || isSpace(*end));
            if (end == p || !separatorOk || !std::isfinite(coordinates[k]) ||
                std::fabs(coordinates[k]) > kTMXMaxCoordinate) {
                return fail(owner + " has bad points '" + shape.attribute("points").value() + "'");
            }
            // Steps over the comma after x. After y it stays on the separator, which the outer
            // loop skips.
            p = k == 0 ? end + 1 : end;
        }
        // Points stay as written, with y down and no content scale applied, unlike the object's
        // own position.
        ValueMap point;
        point["x"] = Value(wholePixels(coordinates[0]));
        point["y"] = Value(wholePixels(coordinates[1]));
        points.emplace_back(std::move(point));
    }
    // Reached with none when the attribute holds nothing but white space.
    if (points.empty())
        return fail(owner + " has no points");
    return true;
}

bool TMXMapParser::parseObject(const pugi::xml_node& node, const std::string& groupOwner, size_t index,
                               ValueMap& object) {
    // Without an id the object is named in errors by its group and its place in it, counted from
    // 1.
    pugi::xml_attribute idAttribute = node.attribute("id");
    const std::string owner = idAttribute ? "object " + std::string(idAttribute.value())
                                          : groupOwner + " object #" + std::to_string(index + 1);
    const ObjectTemplate* objectTemplate = nullptr;
    if (pugi::xml_attribute source = node.attribute("template")) {
        objectTemplate = loadTemplate(source.value(), owner);
        if (!objectTemplate)
            return false;
    }
    // Looks at the instance first and then at its template. The id is read from the instance
    // alone, so objects made from one template do not share it.
    auto attribute = [&](const char* name) {
        pugi::xml_attribute found = node.attribute(name);
        if (!found && objectTemplate)
            found = objectTemplate->object.attribute(name);
        return found;
    };

    int id = 0;
    if (!readObjectId(node, owner, id))
        return false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;
    // x and y are required but may come from the template; a missing width, height or rotation
    // stays 0.
    if (!readNumber(attribute("x"), "x", owner, true, x) ||
        !readNumber(attribute("y"), "y", owner, true, y) ||
        !readNumber(attribute("width"), "width", owner, false, width) ||
        !readNumber(attribute("height"), "height", owner, false, height) ||
        !readNumber(attribute("rotation"), "rotation", owner, false, rotation)) {
        return false;
    }
    // Has to come before wholePixels, which casts these to int.
    for (double coordinate : {x, y, width, height}) {
        if (std::fabs(coordinate) > kTMXMaxCoordinate)
            return fail(owner + " lies out of range");
    }
    if (width < 0 || height < 0)
        return fail(owner + " has a negative size");

    // Template first, instance second, so the instance's values win. The object's own fields are
    // written later and replace a property of the same name, such as "x" or "id".
    if (objectTemplate && !parseProperties(objectTemplate->object, owner, 0, object))
        return false;
    if (!parseProperties(node, owner, 0, object))
        return false;

    uint32_t gid = 0;
    if (pugi::xml_attribute gidAttribute = attribute("gid")) {
        uint32_t flags = 0;
        if (!parseObjectGid(gidAttribute, objectTemplate, owner, gid, flags))
            return false;
        // Both parts of a renumbered gid are below 2^28, so the sum fits in an int.
        object["gid"] = Value(static_cast<int>(gid));
        // The flip keys appear just when set; an absent key means not flipped.
        if (flags & kTMXFlippedHorizontally)
            object["flippedHorizontally"] = Value(true);
        if (flags & kTMXFlippedVertically)
            object["flippedVertically"] = Value(true);
        if (flags & kTMXFlippedDiagonally)
            object["flippedDiagonally"] = Value(true);
    }

    // A shape on the instance replaces the template's. A text element counts as a shape here, so
    // it hides the template's shape, but it adds no key of its own.
    pugi::xml_node shape = shapeOf(node);
    if (!shape && objectTemplate)
        shape = shapeOf(objectTemplate->object);
    const std::string shapeName = shape ? shape.name() : "";
    if (shapeName == "polyline" || shapeName == "polygon") {
        ValueVector points;
        if (!parsePoints(shape, owner, points))
            return false;
        // Open and closed outlines go under different keys, so a user can tell them apart.
        object[shapeName == "polyline" ? "polylinePoints" : "points"] = Value(std::move(points));
    } else if (shapeName == "ellipse" || shapeName == "point") {
        object[shapeName] = Value(true);
    }

    const float f = _map._contentScaleFactor;
    const double mapHeight =
        static_cast<double>(_map._mapSize.height) * static_cast<double>(_map._tileSize.height);
    // Each value is cut to whole pixels before the arithmetic: an x of 10.9 counts as 10.
    const int px = wholePixels(x);
    const int py = wholePixels(y);
    const int pw = wholePixels(width);
    const int ph = wholePixels(height);
    // Every object's (x, y) is its top-left but a tile object's, which is the point its tileset's
    // alignment names (bottom-left unless the tileset says otherwise).
    Vec2 anchor(0, 0);
    // parseObjectGid has accepted this gid, so a tileset is found, and its alignment was checked
    // when the tileset was read.
    if (gid != 0)
        TMXTilesetInfo::objectAnchor(_map.getTilesetForGID(gid)->objectAlignment, anchor);
    // An anchor x of 0.5 puts the written x at the middle: x 100 with width 32 gives a left edge
    // of 84.
    const double left = px - static_cast<double>(anchor.x) * pw;
    // Turns y from down to up and moves it to the bottom edge. In a map 320 pixels high, a
    // rectangle at y 40 with height 32 gives 320 - (40 + 32) = 248. A tile object with a bottom
    // anchor, y = 1, gives 320 - 40 = 280. The content scale is divided out below, so 248 becomes
    // 124 at a factor of 2.
    const double bottom = mapHeight - (py + (1 - static_cast<double>(anchor.y)) * ph);
    object["id"] = Value(id);
    object["x"] = Value(static_cast<float>(left / static_cast<double>(f)));
    object["y"] = Value(static_cast<float>(bottom / static_cast<double>(f)));
    object["width"] = Value(static_cast<float>(pw / static_cast<double>(f)));
    object["height"] = Value(static_cast<float>(ph / static_cast<double>(f)));
    // rotation and visible are stored just when they differ from their defaults, name and type
    // when the object or its template writes them. Absent keys have to be read as those defaults.
    if (rotation != 0)
        object["rotation"] = Value(static_cast<float>(rotation));
    if (std::string(attribute("visible").value()) == "0")
        object["visible"] = Value(false);
    if (pugi::xml_attribute name = attribute("name"))
        object["name"] = Value(std::string(name.value()));
    // Both attribute names are accepted, and "type" wins over "class".
    pugi::xml_attribute type = attribute("type");
    if (!type)
        type = attribute("class");
    if (type)
        object["type"] = Value(std::string(type.value()));
    return true;
}

bool TMXMapParser::readLayerId(const pugi::xml_node& node, const std::string& owner, int& id) {
    id = 0;
    if (!readInt(node, "id", owner, false, id, 0))
        return false;
    // A written 0 is treated like a missing id and gets a number below.
    if (id != 0)
        return true;
    // INT_MAX itself is never given out, because counting on from it would overflow.
    if (_map._nextLayerId == INT_MAX)
        return fail(owner + ": no layer id is left to give it");
    // Numbers are given in document order, so every layer element has to come through here, even
    // one that is not kept.
    id = _map._nextLayerId++;
    return true;
}

// Same rules as readLayerId, but with the map's separate counter for objects.
bool TMXMapParser::readObjectId(const pugi::xml_node& node, const std::string& owner, int& id) {
    id = 0;
    if (!readInt(node, "id", owner, false, id, 0))
        return false;
    if (id != 0)
        return true;
    if (_map._nextObjectId == INT_MAX)
        return fail(owner + ": no object id is left to give it");
    id = _map._nextObjectId++;
    return true;
}

bool TMXMapParser::parseObjectGroup(const pugi::xml_node& node, const GroupState& parent) {
    TMXObjectGroup group;
    group.setGroupName(node.attribute("name").value());
    const std::string owner = "object group '" + group.getGroupName() + "'";
    int id = 0;
    GroupState state;
    if (!readLayerId(node, owner, id) || !readGroupState(node, owner, parent, state))
        return false;
    group.setId(id);
    group.setPositionOffset(state.offset);
    group.setOpacity(state.opacity);
    group.setVisible(state.visible);
    ValueMap properties;
    if (!parseProperties(node, owner, 0, properties))
        return false;
    group.setProperties(std::move(properties));
    ValueVector objects;
    for (pugi::xml_node objectNode : node.children("object")) {
        ValueMap object;
        // The number of objects read so far is the index used to name an object that has no id.
        if (!parseObject(objectNode, owner, objects.size(), object))
            return false;
        objects.emplace_back(std::move(object));
    }
    group.setObjects(std::move(objects));
    // Added after all its objects have been read, so the map never holds half a group.
    _map._objectGroups.push_back(std::move(group));
    return true;
}

// --- the map ---

bool TMXMapParser::parseLayers(const pugi::xml_node& parent, const GroupState& state, int depth) {
    // Limits the recursion, so deeply nested groups end in an error instead of a stack overflow.
    if (depth > kTMXMaxDepth)
        return fail("groups nested too deeply");
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = child.name();
        // Stays true for element names not handled below, which are passed over.
        bool ok = true;
        if (name == "layer") {
            ok = parseLayer(child, state);
        } else if (name == "objectgroup") {
            ok = parseObjectGroup(child, state);
        } else if (name == "group") {
            const std::string owner = "group '" + std::string(child.attribute("name").value()) + "'";
            GroupState inner;
            int id = 0;
            // The group takes its number before its children do. It is not stored itself: the
            // layers inside join the map's flat lists with the group's state already worked in.
            ok = readLayerId(child, owner, id) && readGroupState(child, owner, state, inner) &&
                 parseLayers(child, inner, depth + 1);
        } else if (name == "imagelayer") {
            // Not kept, but numbered: the layers after it take the ids Tiled gives them.
            int id = 0;
            ok = readLayerId(child, "image layer '" + std::string(child.attribute("name").value()) + "'", id);
        } else if (name == "tileset" && depth == 0) {
            // Read at map level alone; inside a group the element is passed over.
            ok = parseTileset(child);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool TMXMapParser::parseMap(const pugi::xml_node& node) {
    if (std::string(node.name()) != "map")
        return fail("the root element is not <map>");
    const std::string orientation = node.attribute("orientation").value();
    // A missing orientation is taken as orthogonal.
    if (!orientation.empty() && orientation != "orthogonal") {
        return fail("orientation '" + orientation + "' is not supported (orthogonal only)");
    }
    if (std::string(node.attribute("infinite").value()) == "1")
        return fail("infinite maps are not supported");
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    if (!readInt(node, "width", "map", true, columns, 1) || !readInt(node, "height", "map", true, rows, 1) ||
        !readInt(node, "tilewidth", "map", true, tileWidth, 1) ||
        !readInt(node, "tileheight", "map", true, tileHeight, 1)) {
        return false;
    }
    // Read before any layer, because readLayerId and readObjectId count on from these.
    if (!readInt(node, "nextlayerid", "map", false, _map._nextLayerId, 1) ||
        !readInt(node, "nextobjectid", "map", false, _map._nextObjectId, 1)) {
        return false;
    }
    // The sides may each be as large as an int, so the cells are multiplied in 64 bits and the
    // pixel sizes in double.
    if (static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) > kTMXMaxMapCells ||
        static_cast<double>(rows) * tileHeight > kTMXMaxCoordinate ||
        static_cast<double>(columns) * tileWidth > kTMXMaxCoordinate) {
        return fail("map is too large");
    }
    // Must be set before parseLayers: parseLayer takes its default size from here and parseObject
    // the map height it needs to flip y.
    _map._mapSize = Size(static_cast<float>(columns), static_cast<float>(rows));
    _map._tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    if (pugi::xml_attribute order = node.attribute("renderorder"))
        _map._renderOrder = order.value();
    _map._backgroundColor = node.attribute("backgroundcolor").value();
    if (!parseProperties(node, "map", 0, _map._properties))
        return false;
    return parseLayers(node, GroupState(), 0);
}

bool TMXMapParser::parseDocument(const char* data, size_t size) {
    // May go when this returns, since the map keeps copies of the text it needs and no nodes.
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(data, size, kXmlOptions);
    if (!parsed)
        return fail("bad XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    return parseMap(document.document_element());
}

// `mapPath` is the base for relative sources; `label` names the map in the log line and becomes
// its file name.
std::unique_ptr<TMXMapInfo> TMXMapParser::run(const char* data, size_t size, const std::string& mapPath,
                                              const std::string& label, float contentScaleFactor) {
    ENGINE_ASSERT(contentScaleFactor > 0, "pass the director's content scale factor, which is positive");
    std::unique_ptr<TMXMapInfo> map(new TMXMapInfo());
    map->_fileName = label;
    // parseObject divides by this factor: 0 would give no usable position and a negative one would
    // mirror the map, so 1 is used instead.
    map->_contentScaleFactor = contentScaleFactor > 0 ? contentScaleFactor : 1;
    TMXMapParser parser(*map, mapPath);
    if (!parser.parseDocument(data, size)) {
        ENGINE_LOG_ERROR("tmx: %s: %s", label.c_str(), parser.error().c_str());
        return nullptr;
    }
    // Needed for tilesets that follow the last tile layer and for maps without tile layers, since
    // parseLayer is the other place that brings the table up to date.
    map->indexTilesets();
    return map;
}

// --- the public reader ---

std::unique_ptr<TMXMapInfo> TMXMapInfo::parse(const std::string& file, float contentScaleFactor) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string data;
    if (path.empty() || !FileUtils::getInstance()->getContents(path, data)) {
        ENGINE_LOG_ERROR("tmx: %s: cannot read the file", file.c_str());
        return nullptr;
    }
    // The resolved path is the base for the map's relative sources, while messages show the name
    // the caller passed.
    return TMXMapParser::run(data.data(), data.size(), path, file, contentScaleFactor);
}

std::unique_ptr<TMXMapInfo> TMXMapInfo::parseFromMemory(const char* data, size_t size,
                                                        const std::string& mapPath,
                                                        float contentScaleFactor) {
    // Just the map's own text comes from memory: external tilesets, templates and pictures are
    // still read from files, placed relative to `mapPath`.
    return TMXMapParser::run(data, size, mapPath, mapPath, contentScaleFactor);
}

// The reference points into the map, or at Value::Null when the name is unknown, so a caller need
// not test for a missing property first.
const Value& TMXMapInfo::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value::Null : it->second;
}

static_assert(kTMXMaxTilesets < UINT16_MAX, "a tileset index and its 1 fit the gid table");

// Builds a table from gid to tileset index plus 1, with 0 for none. The number of tilesets tells
// whether it is current, which works because the parser just appends them; repeated calls then
// cost nothing.
void TMXMapInfo::indexTilesets() {
    if (_indexedTilesets == _tilesets.size())
        return;
    _indexedTilesets = _tilesets.size();
    _tilesetByGid.clear();
    if (_tilesets.empty())
        return;
    // Up to the end of the last tileset's tiles; an image collection counts as one tile past its start.
    const TMXTilesetInfo& last = _tilesets.back();
    // One past the last gid, added in 64 bits. A last tileset with firstGid 101 and 50 tiles gives
    // 151, so the table covers gids 0 to 150.
    const uint64_t end = uint64_t{last.firstGid} + static_cast<uint64_t>(std::max(last.tileCount, 1));
    // The limit bounds the memory a large firstgid can claim. Gids past the end of the table are
    // left to the binary search.
    _tilesetByGid.assign(static_cast<size_t>(std::min<uint64_t>(end, kTMXGidTableLimit)), 0);
    for (size_t i = 0; i < _tilesets.size(); ++i) {
        const size_t from = _tilesets[i].firstGid;
        // A range runs to the next tileset's start, even past the tileset's own last tile, so the
        // table agrees with the binary search. With first gids 1 and 101, entries 1 to 100 hold 1
        // and those from 101 on hold 2.
        const size_t to = i + 1 < _tilesets.size() ? _tilesets[i + 1].firstGid : _tilesetByGid.size();
        // The smaller bound matters when the table was cut short: a tileset that starts past its
        // end writes nothing.
        for (size_t gid = from; gid < std::min(to, _tilesetByGid.size()); ++gid)
            _tilesetByGid[gid] = static_cast<uint16_t>(i + 1);
    }
}

const TMXTilesetInfo* TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    // Lets callers pass a raw gid with its flip bits still on.
    gid &= ~kTMXFlagsMask;
    if (gid == 0)
        return nullptr;
    // An out-of-date table is skipped, since it knows nothing of tilesets added later. A tileset
    // is found by its start alone, so a gid past its last tile still returns it; covers() makes
    // the stricter test.
    if (_indexedTilesets == _tilesets.size() && gid < _tilesetByGid.size()) {
        const uint16_t entry = _tilesetByGid[gid];
        return entry == 0 ? nullptr : &_tilesets[entry - 1];
    }
    // The last tileset that starts at or below gid.
    auto after =
        std::upper_bound(_tilesets.begin(), _tilesets.end(), gid,
                         [](uint32_t wanted, const TMXTilesetInfo& t) { return wanted < t.firstGid; });
    // `after` is the first tileset that starts above gid, so the one before it holds the gid. If
    // even the first starts above it, there is none.
    return after == _tilesets.begin() ? nullptr : &*(after - 1);
}

const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const {
    // Names need not be unique: the first layer in document order wins. The pointer refers into
    // the map and must not outlive it.
    for (const TMXLayerInfo& layer : _layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

const TMXObjectGroup* TMXMapInfo::getObjectGroup(const std::string& name) const {
    // As with layers, the first group of that name wins, and the pointer belongs to the map.
    for (const TMXObjectGroup& group : _objectGroups) {
        if (group.getGroupName() == name)
            return &group;
    }
    return nullptr;
}

}  // namespace engine
