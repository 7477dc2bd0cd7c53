// assetgen: draws every picture of the game and writes the sprite sheets, bitmap fonts, particle files,
// shaders and the TrueType font under a resources folder, plus a contact sheet and a frame manifest.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BitmapFont.h"
#include "Catalog.h"
#include "ContactSheet.h"
#include "Fonts.h"
#include "PngFile.h"
#include "Shaders.h"
#include "SpriteSheet.h"

namespace {

// Command line settings. An empty contactSheet or manifest means that file is not written; out has
// no default and parse() insists on it.
struct Options {
    std::string out;
    std::string contactSheet;
    std::string manifest;
    std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    std::string fontLicence;  // default: the package's OFL text, else its copyright file (which holds it too)
    std::string labelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

const char* const kUsage =
    "usage: assetgen --out DIR [--contact-sheet FILE.png] [--manifest FILE] [--font FILE.ttf]\n"
    "                [--font-licence FILE[.gz]] [--label-font FILE.ttf]\n"
    "Writes every generated asset under DIR (the game's Resources folder).\n";

// Walks the arguments left to right, so a repeated option keeps its last value. Anything unknown
// throws, and main() then prints the message together with the usage text.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the current option. It captures i by reference and advances it,
        // so the loop does not read the value as an option: for "--out DIR" i moves from 1 to 2
        // here and the loop goes on at 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::runtime_error(arg + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--out") {
            o.out = value();
        } else if (arg == "--contact-sheet") {
            o.contactSheet = value();
        } else if (arg == "--manifest") {
            o.manifest = value();
        } else if (arg == "--font") {
            o.font = value();
        } else if (arg == "--font-licence") {
            o.fontLicence = value();
        } else if (arg == "--label-font") {
            o.labelFont = value();
        } else if (arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            throw std::runtime_error("unknown option " + arg);
        }
    }
    // Catches an option that was left out as well as one given as an empty string.
    if (o.out.empty()) {
        throw std::runtime_error("--out is required");
    }
    if (o.fontLicence.empty()) {
        // Minimal installs may drop /usr/share/doc except the copyright files.
        const char* const candidates[] = {"/usr/share/doc/fonts-comfortaa/OFL.txt.gz",
                                          "/usr/share/doc/fonts-comfortaa/copyright"};
        o.fontLicence = candidates[1];
        for (const char* c : candidates) {
            if (std::filesystem::exists(c)) {
                o.fontLicence = c;
                break;
            }
        }
    }
    return o;
}

// Reads a text file, gzip-compressed or plain (zlib reads both).
std::string readText(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string text;
    char buffer[8192];
    int n = 0;
    // gzread returns the number of bytes read, 0 at the end and a negative value on error, so the
    // loop ends for either reason and the sign of n tells them apart.
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        text.append(buffer, size_t(n));
    }
    // The outcome is kept first and the file closed next, so the handle is released before the
    // throw too.
    const bool failed = n < 0;
    gzclose(file);
    if (failed) {
        throw std::runtime_error("cannot read " + path);
    }
    return text;
}

// Copies the game's TrueType font under its new name and puts a licence text next to it, made of a
// short notice and the text from readText(). A font file that cannot be copied throws before the
// licence is written.
void writeFont(const Options& o) {
    const std::filesystem::path target = std::filesystem::path(o.out) / "fonts/Quibra_Basic.ttf";
    // copy_file does not create folders, so the target's folder has to exist first.
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(o.font, target, std::filesystem::copy_options::overwrite_existing);
    const std::string licence =
        "Quibra_Basic.ttf is Comfortaa Bold by Johan Aakerlund, unmodified, copied from Debian's\n"
        "fonts-comfortaa package under a new file name. The bitmap fonts main_font and time_font_white\n"
        "are rendered from it. Its licence follows.\n\n" +
        readText(o.fontLicence);
    assetgen::writeTextFile((std::filesystem::path(o.out) / "fonts/Quibra_Basic.LICENSE.txt").string(),
                            licence);
}

std::string caption(const std::string& name, int w, int h) {
    return name + "  " + std::to_string(w) + "x" + std::to_string(h);
}

// Builds the assets in turn, noting each in the manifest text and collecting the pictures for the
// contact sheet. The manifest and the contact sheet are saved last, so an exception on the way
// leaves neither of them newly written.
void run(const Options& o) {
    using namespace assetgen;
    // Declared first and therefore destroyed last, after the contact sheet, sprite sheets and
    // bitmap fonts that are made with it.
    Fonts fonts(o.font, o.labelFont);
    ContactSheet contact(fonts.label());
    std::ostringstream manifest;
    manifest << "# Written by tools/assetgen: every generated picture the game loads, sizes in pixels.\n"
                "# sheet <plist> <texture> <width> <height>\n"
                "# frame <plist> <frame name> <width> <height>\n"
                "# image <file> <width> <height>\n"
                "# font <fnt> <page> <lineHeight> <base>\n"
                "# particle <plist> <texture>\n";

    // The contact sheet sections point into these sheets, so they live until run() ends. Holding
    // them through unique_ptr keeps each sheet at its address while the vector grows.
    std::vector<std::unique_ptr<SpriteSheet>> sheets;
    for (const SheetSpec& definition : allSheets(fonts)) {
        sheets.push_back(std::make_unique<SpriteSheet>(definition));
        const SpriteSheet& sheet = *sheets.back();
        sheet.write(o.out);
        manifest << "sheet " << sheet.plistPath() << " " << sheet.texturePath() << " " << sheet.width() << " "
                 << sheet.height() << "\n";
        ContactSection section{sheet.plistPath() + "   (" + sheet.texturePath() + " " +
                                   std::to_string(sheet.width()) + "x" + std::to_string(sheet.height()) + ")",
                               {}};
        for (const PlacedFrame& f : sheet.frames()) {
            manifest << "frame " << sheet.plistPath() << " " << f.name << " " << f.picture.width() << " "
                     << f.picture.height() << "\n";
            // Points at the picture inside the sheet and copies no pixels. That holds because a
            // sheet's frames do not change after its constructor.
            section.items.push_back({caption(f.name, f.picture.width(), f.picture.height()), &f.picture});
        }
        contact.add(std::move(section));
    }

    // Owns the single pictures, again through unique_ptr, since looseSection keeps raw pointers to
    // them until the contact sheet is written.
    std::vector<std::unique_ptr<Canvas>> loose;
    ContactSection looseSection{"single pictures, particle textures, bitmap font pages", {}};
    // Paints one picture, writes it and lists it for the contact sheet. Plain images pass false
    // for dark, particle textures true.
    auto addPicture = [&](const ImageSpec& definition, bool dark) {
        loose.push_back(std::make_unique<Canvas>(definition.width, definition.height));
        definition.paint(*loose.back());
        writePng(*loose.back(), o.out + "/" + definition.path);
        looseSection.items.push_back(
            {caption(definition.path, definition.width, definition.height), loose.back().get(), dark});
    };
    for (const ImageSpec& definition : allImages(fonts)) {
        addPicture(definition, false);
        manifest << "image " << definition.path << " " << definition.width << " " << definition.height
                 << "\n";
    }
    for (const ParticleSpec& definition : allParticles()) {
        addPicture(definition.texture, true);
        writeTextFile(o.out + "/" + definition.plist, definition.emitter.text());
        manifest << "particle " << definition.plist << " " << definition.texture.path << "\n";
    }
    // Kept for the whole run because the contact sheet points at each font's page.
    std::vector<std::unique_ptr<BitmapFont>> bitmapFonts;
    for (const BitmapFontSpec& definition : allBitmapFonts()) {
        bitmapFonts.push_back(std::make_unique<BitmapFont>(fonts.game(), definition.style));
        const BitmapFont& font = *bitmapFonts.back();
        font.write(o.out, definition.fnt);
        // The manifest names the page after the font file with the extension swapped:
        // "fonts/a.fnt" gives "fonts/a.png".
        const std::string page =
            std::filesystem::path(definition.fnt).replace_extension(".png").generic_string();
        manifest << "font " << definition.fnt << " " << page << " " << font.lineHeight() << " " << font.base()
                 << "\n";
        looseSection.items.push_back(
            {caption(page, font.page().width(), font.page().height()), &font.page(), true});
    }
    // The section is moved away here, so addPicture() must not be called after this line.
    contact.add(std::move(looseSection));

    writeFont(o);
    writeShaders(o.out);
    if (!o.manifest.empty()) {
        writeTextFile(o.manifest, manifest.str());
    }
    // The canvases and fonts that the items point at are still alive here, as they are locals of
    // this function.
    if (!o.contactSheet.empty()) {
        contact.write(o.contactSheet);
    }
}

}  // namespace

// Failures reach this point as exceptions from parse() or run() and become one message on standard
// error and exit code 1. Files written before the failure stay on disk.
int main(int argc, char** argv) {
    try {
        run(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n%s", e.what(), kUsage);
        return 1;
    }
    return 0;
}
