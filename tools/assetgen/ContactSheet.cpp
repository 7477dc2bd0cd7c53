/*
 * Lays out captioned pictures in titled sections and writes them as one PNG. write() works in two
 * phases: it first computes the position of each title and cell, which gives the page height, and
 * then creates the page and draws on it. Cells point at the items stored in the sheet, and those
 * point at canvases owned elsewhere, so the pictures must stay alive until write() returns. A page
 * that comes out too tall is redrawn at a smaller scale before it is saved.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "Draw.h"
#include "PngFile.h"

namespace assetgen {

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 14;
constexpr int kCaptionSize = 15;
constexpr int kCaptionHeight = 22;
constexpr int kTitleSize = 24;
constexpr int kTitleHeight = 38;

// Top left corner of a picture in page pixels; the caption goes below it.
struct Cell {
    const ContactItem* item;
    int x, y;
};

// Returns the advance, not the ink width, and leaves the face and size set on the context.
double textWidth(cairo_t* cr, cairo_font_face_t* face, double size, const std::string& text) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// "stage_9" before "stage_10": digit runs compare by value.
bool naturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) {
                ++ei;
            }
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) {
                ++ej;
            }
            const long na = std::stol(a.substr(i, ei - i));
            const long nb = std::stol(b.substr(j, ej - j));
            if (na != nb) {
                return na < nb;
            }
            // Equal values may differ in length, as in "a01" and "a1", so each index skips its own
            // run and the comparison goes on behind it.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j];
        }
        ++i;
        ++j;
    }
    // One string is used up here, and the one with less left sorts first: "stage" before
    // "stage_1". Equal strings give false, as sorting requires.
    return a.size() - i < b.size() - j;
}

void checkerboard(cairo_t* cr, int x, int y, int w, int h, bool dark) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip trims the squares that stick out at the right and bottom when the size is no
    // multiple of 8; the restore at the end lifts it again.
    cairo_clip(cr);
    draw::setColor(cr, Rgba::hex(dark ? 0x3A4150 : 0xFFFFFF));
    cairo_paint(cr);
    draw::setColor(cr, Rgba::hex(dark ? 0x2C323E : 0xD8DCE0));
    constexpr int kSquare = 8;
    for (int j = 0; j * kSquare < h; ++j) {
        for (int i = 0; i * kSquare < w; ++i) {
            if ((i + j) % 2 == 1) {
                cairo_rectangle(cr, x + i * kSquare, y + j * kSquare, kSquare, kSquare);
            }
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void ContactSheet::write(const std::string& path) const {
    // Text can only be measured with a context, and the page can't exist before its height is
    // known, so a tiny canvas stands in.
    Canvas measure(1, 1);
    struct Title {
        std::string text;
        int y;
    };
    std::vector<Title> titles;
    std::vector<Cell> cells;
    int y = kMargin;
    // Each cell carries a gap on its right, so the last one in a row may let its gap run into the
    // margin. The area is 2560 - 32 + 14 = 2542 wide, and a picture of 2528 pixels just fits.
    const int areaWidth = kWidth - 2 * kMargin + kGap;
    for (const ContactSection& section : _sections) {
        titles.push_back({section.title, y});
        y += kTitleHeight;
        std::vector<const ContactItem*> items;
        for (const ContactItem& item : section.items) {
            items.push_back(&item);
        }
        // Tall pictures go first so that later, smaller ones can fill the space beside them; equal
        // heights are ordered by caption.
        std::stable_sort(items.begin(), items.end(), [](const ContactItem* a, const ContactItem* b) {
            if (a->picture->height() != b->picture->height()) {
                return a->picture->height() > b->picture->height();
            }
            return naturalLess(a->caption, b->caption);
        });
        // Skyline layout: in order, each cell goes where its top edge is highest (leftmost on ties), so
        // small pictures fill the room beside tall ones and reading order survives.
        std::vector<int> skyline(size_t(areaWidth), 0);
        int used = 0;
        for (const ContactItem* item : items) {
            const int w =
                std::max(item->picture->width(),
                         int(std::ceil(textWidth(measure.cr(), _face, kCaptionSize, item->caption)))) +
                kGap;
            const int h = item->picture->height() + kCaptionHeight + kGap;
            // This check also guarantees that the search below tries at least x = 0, so bestY
            // always gets a real value.
            if (w > areaWidth) {
                throw std::runtime_error("contact sheet: " + item->caption + " is wider than the page");
            }
            int bestX = 0;
            int bestY = INT_MAX;
            for (int x = 0; x + w <= areaWidth; x += 2) {
                // A cell rests on the highest obstacle under its whole width, hence the maximum
                // over the span. The strict comparison below keeps the leftmost of equal places.
                const int top = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
                if (top < bestY) {
                    bestY = top;
                    bestX = x;
                }
            }
            // A 100x50 picture with a short caption takes 114 by 86 pixels: columns 0 to 113 rise
            // to 86, and the next cell can still start at x = 114, y = 0.
            std::fill(skyline.begin() + bestX, skyline.begin() + bestX + w, bestY + h);
            cells.push_back({item, kMargin + bestX, y + bestY});
            used = std::max(used, bestY + h);
        }
        y += used + kGap;
    }
    const int height = y;

    Canvas page(kWidth, height);
    cairo_t* cr = page.cr();
    draw::setColor(cr, Rgba::hex(0xEEF1F4));
    cairo_paint(cr);
    cairo_set_font_face(cr, _face);
    for (const Title& t : titles) {
        cairo_set_font_size(cr, kTitleSize);
        draw::setColor(cr, Rgba::hex(0x1F2A44));
        cairo_move_to(cr, kMargin, t.y + kTitleSize);
        cairo_show_text(cr, t.text.c_str());
    }
    for (const Cell& cell : cells) {
        const Canvas& picture = *cell.item->picture;
        checkerboard(cr, cell.x, cell.y, picture.width(), picture.height(), cell.item->dark);
        // The offset puts the picture's origin at the cell; outside its bounds the source is
        // transparent, so painting the whole page changes only this cell.
        cairo_set_source_surface(cr, picture.surface(), cell.x, cell.y);
        cairo_paint(cr);
        cairo_set_font_size(cr, kCaptionSize);
        draw::setColor(cr, Rgba::hex(0x333A44));
        cairo_move_to(cr, cell.x, cell.y + picture.height() + kCaptionSize + 2);
        cairo_show_text(cr, cell.item->caption.c_str());
    }
    page.flush();
    if (height <= kMaxHeight) {
        writePng(page, path);
        return;
    }
    // A layout 8192 high gets scale 0.5 and a page 1280 wide. Rounding the width up keeps a partly
    // covered last column.
    const double scale = double(kMaxHeight) / height;
    Canvas small(int(std::ceil(kWidth * scale)), kMaxHeight);
    cairo_scale(small.cr(), scale, scale);
    cairo_set_source_surface(small.cr(), page.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(small.cr()), CAIRO_FILTER_GOOD);
    cairo_paint(small.cr());
    writePng(small, path);
}

}  // namespace assetgen
