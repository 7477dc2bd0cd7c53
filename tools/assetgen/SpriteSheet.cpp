/*
 * Turns a sheet definition into one packed texture and a property list that says where each frame
 * lies in it. The constructor renders, packs and places the frames; the other methods only read
 * the result. Writing composes the pixels and the list text from the same placed frames, which
 * keeps picture and coordinates in step. Both output names derive from the plist path, so the two
 * files share a folder and a base name.
 */
#include "SpriteSheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "PngFile.h"
#include "SheetPacker.h"

namespace assetgen {

void writeTextFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps line ends exactly as given, so the bytes do not depend on the platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

SpriteSheet::SpriteSheet(const SheetSpec& definition) : _plist(definition.plist) {
    std::vector<const FrameSpec*> sorted;
    for (const FrameSpec& f : definition.frames) {
        sorted.push_back(&f);
    }
    // Pointers are sorted, not the specs, so the caller's definition stays untouched. Name order
    // makes the layout independent of the order in which frames were listed.
    std::sort(sorted.begin(), sorted.end(),
              [](const FrameSpec* a, const FrameSpec* b) { return a->name < b->name; });
    std::set<std::string> seen;
    std::vector<PackSize> cells;
    for (const FrameSpec* f : sorted) {
        // Frame names become keys of one dictionary in the property list, so a repeat has to stop
        // the run.
        if (!seen.insert(f->name).second) {
            throw std::runtime_error(_plist + ": frame " + f->name + " appears twice");
        }
        Canvas picture(f->width, f->height);
        f->paint(picture);
        picture.flush();
        // The padding counts on both sides: with kPadding 2, a 60x30 frame asks the packer for a
        // 64x34 cell.
        cells.push_back({f->width + 2 * kPadding, f->height + 2 * kPadding});
        _frames.push_back({f->name, std::move(picture), 0, 0});
    }
    const auto packing = SheetPacker::packCompact(cells, kMaxSide, kSideStep);
    if (!packing) {
        throw std::runtime_error(_plist + ": frames do not fit in " + std::to_string(kMaxSide) + " pixels");
    }
    _width = packing->width;
    _height = packing->height;
    // Cells and frames were pushed in the same loop and the packer answers in input order, so
    // index i means the same frame in both. A cell placed at (64, 0) puts its picture at (66, 2).
    for (size_t i = 0; i < _frames.size(); ++i) {
        _frames[i].x = packing->positions[i].x + kPadding;
        _frames[i].y = packing->positions[i].y + kPadding;
    }
}

std::string SpriteSheet::texturePath() const {
    return std::filesystem::path(_plist).replace_extension(".png").generic_string();
}

std::string SpriteSheet::textureName() const {
    return std::filesystem::path(texturePath()).filename().string();
}

Canvas SpriteSheet::composeTexture() const {
    Canvas texture(_width, _height);
    texture.flush();
    for (const PlacedFrame& f : _frames) {
        const int w = f.picture.width();
        const int h = f.picture.height();
        // Copy the frame with a one-pixel ring repeating its edge, so that linear filtering at the frame's
        // border never mixes in the transparent gap or a neighbour.
        for (int y = -1; y <= h; ++y) {
            for (int x = -1; x <= w; ++x) {
                // The loops run one pixel past each side and clamp back in. For w = 3, x goes -1,
                // 0, 1, 2, 3 and sx 0, 0, 1, 2, 2. A frame must be at least 1x1 for the clamp
                // bounds to be in order.
                const int sx = std::clamp(x, 0, w - 1);
                const int sy = std::clamp(y, 0, h - 1);
                texture.setPixel(f.x + x, f.y + y, f.picture.pixel(sx, sy));
            }
        }
    }
    texture.markDirty();
    return texture;
}

std::string SpriteSheet::plistText() const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "    <dict>\n"
           "        <key>frames</key>\n"
           "        <dict>\n";
    for (const PlacedFrame& f : _frames) {
        const int w = f.picture.width();
        const int h = f.picture.height();
        // The rectangle is the picture alone, without its repeated ring or padding. Frames are
        // neither trimmed nor rotated, hence the zero offset and a source rectangle as large as
        // the frame.
        out << "            <key>" << f.name << "</key>\n"
            << "            <dict>\n"
            << "                <key>frame</key>\n"
            << "                <string>{{" << f.x << "," << f.y << "},{" << w << "," << h << "}}</string>\n"
            << "                <key>offset</key>\n"
            << "                <string>{0,0}</string>\n"
            << "                <key>rotated</key>\n"
            << "                <false/>\n"
            << "                <key>sourceColorRect</key>\n"
            << "                <string>{{0,0},{" << w << "," << h << "}}</string>\n"
            << "                <key>sourceSize</key>\n"
            << "                <string>{" << w << "," << h << "}</string>\n"
            << "            </dict>\n";
    }
    out << "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>2</integer>\n"
           "            <key>realTextureFileName</key>\n"
           "            <string>"
        << textureName()
        << "</string>\n"
           "            <key>size</key>\n"
           "            <string>{"
        << _width << "," << _height
        << "}</string>\n"
           "            <key>textureFileName</key>\n"
           "            <string>"
        << textureName()
        << "</string>\n"
           "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return out.str();
}

void SpriteSheet::write(const std::string& resourcesDir) const {
    writePng(composeTexture(), resourcesDir + "/" + texturePath());
    writeTextFile(resourcesDir + "/" + _plist, plistText());
}

}  // namespace assetgen
