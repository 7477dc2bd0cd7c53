/*
 * Places rectangles without overlap or rotation by keeping a list of free boxes and putting each
 * cell into the one it fits most tightly. packInto makes one greedy pass for a given sheet and
 * sort order, and packInAnyOrder tries the four orders until one succeeds. The two public searches
 * look for a sheet size around that: pack over powers of two from the smallest area up,
 * packCompact over multiples of a step. Positions come back in input order, and an empty optional
 * means that nothing fitted.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace assetgen {

namespace {

// A box covers x up to but not including x + w, so boxes that share only an edge do not overlap.
// Equal boxes contain each other.
struct Box {
    int x, y, w, h;
    bool contains(const Box& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    bool overlaps(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};

// Splits every free box that the placed box overlaps into the up to four free boxes around it.
void splitFree(std::vector<Box>& freeBoxes, const Box& used) {
    std::vector<Box> next;
    for (const Box& f : freeBoxes) {
        if (!f.overlaps(used)) {
            next.push_back(f);
            continue;
        }
        // Each piece keeps the full height or width of the old box, so the pieces overlap: a 4x4
        // cell in the corner of a 10x10 box leaves 6x10 on the right and 10x6 below, sharing a 6x6
        // area. That is why a placement has to be cut out of all free boxes, not just the chosen
        // one.
        if (used.x > f.x) {
            next.push_back({f.x, f.y, used.x - f.x, f.h});
        }
        if (used.x + used.w < f.x + f.w) {
            next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        }
        if (used.y > f.y) {
            next.push_back({f.x, f.y, f.w, used.y - f.y});
        }
        if (used.y + used.h < f.y + f.h) {
            next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
    }
    // Drop boxes that lie inside another one (keep the first of two equal boxes).
    freeBoxes.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < next.size() && !inside; ++j) {
            if (i != j && next[j].contains(next[i])) {
                inside = !next[i].contains(next[j]) || j < i;
            }
        }
        if (!inside) {
            freeBoxes.push_back(next[i]);
        }
    }
}

}  // namespace

std::optional<std::vector<PackPoint>> SheetPacker::packInto(const std::vector<PackSize>& cells, int width,
                                                            int height, Order placement) {
    // Largest first by the chosen measure, ties in input order: a fixed order keeps the result reproducible.
    auto key = [&](size_t i) {
        const PackSize& c = cells[i];
        switch (placement) {
            case Order::Width:
                return std::make_tuple(long(c.width), long(c.height));
            case Order::Area:
                return std::make_tuple(long(c.width) * c.height, long(c.height));
            case Order::LongSide:
                return std::make_tuple(long(std::max(c.width, c.height)), long(std::min(c.width, c.height)));
            case Order::Height:
                break;
        }
        return std::make_tuple(long(c.height), long(c.width));
    };
    std::vector<size_t> order(cells.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(b) < key(a); });

    std::vector<Box> freeBoxes{{0, 0, width, height}};
    std::vector<PackPoint> positions(cells.size());
    for (size_t index : order) {
        const PackSize& c = cells[index];
        const Box* best = nullptr;
        int bestShort = INT_MAX;
        int bestLong = INT_MAX;
        for (const Box& f : freeBoxes) {
            if (c.width > f.w || c.height > f.h) {
                continue;
            }
            // The smallest leftover on the tighter side wins, then the smaller one on the other
            // side. A 30x20 cell prefers a 32x70 box (leftovers 2 and 50) to a 40x30 box (10 and
            // 10).
            const int dw = f.w - c.width;
            const int dh = f.h - c.height;
            const int shortSide = std::min(dw, dh);
            const int longSide = std::max(dw, dh);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = &f;
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (!best) {
            return std::nullopt;
        }
        // Copied because best points into freeBoxes, which splitFree clears and refills.
        const Box used{best->x, best->y, c.width, c.height};
        positions[index] = {used.x, used.y};
        splitFree(freeBoxes, used);
    }
    return positions;
}

namespace {

constexpr SheetPacker::Order kOrders[] = {SheetPacker::Order::Height, SheetPacker::Order::Width,
                                          SheetPacker::Order::Area, SheetPacker::Order::LongSide};

// The sum is a lower bound for the sheet's area, used to skip sizes that cannot work without
// trying to pack them.
long cellArea(const std::vector<PackSize>& cells) {
    long needed = 0;
    for (const PackSize& c : cells) {
        needed += long(c.width) * c.height;
    }
    return needed;
}

std::optional<std::vector<PackPoint>> packInAnyOrder(const std::vector<PackSize>& cells, int width,
                                                     int height) {
    for (SheetPacker::Order order : kOrders) {
        if (auto positions = SheetPacker::packInto(cells, width, height, order)) {
            return positions;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Packing> SheetPacker::pack(const std::vector<PackSize>& cells, int maxSide) {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 1; w <= maxSide; w *= 2) {
        for (int h = 1; h <= maxSide; h *= 2) {
            sizes.emplace_back(w, h);
        }
    }
    auto aspect = [](const std::pair<int, int>& s) { return std::abs(s.first - s.second); };
    std::sort(sizes.begin(), sizes.end(), [&](const auto& a, const auto& b) {
        const long areaA = long(a.first) * a.second;
        const long areaB = long(b.first) * b.second;
        // Smallest area first, then the squarest, then the wider: 64x64 comes before 128x32, and
        // that before 32x128. The first size that packs is therefore the preferred one.
        return std::make_tuple(areaA, aspect(a), -a.first) < std::make_tuple(areaB, aspect(b), -b.first);
    });
    const long needed = cellArea(cells);
    for (const auto& [w, h] : sizes) {
        if (long(w) * h < needed) {
            continue;
        }
        if (auto positions = packInAnyOrder(cells, w, h)) {
            return Packing{w, h, std::move(*positions)};
        }
    }
    return std::nullopt;
}

std::optional<Packing> SheetPacker::packCompact(const std::vector<PackSize>& cells, int maxSide, int step) {
    if (step <= 0) {
        return std::nullopt;
    }
    // With a step of 4, 10 becomes 13 / 4 * 4 = 12, and 12 stays 12.
    auto roundUp = [step](long n) { return int((n + step - 1) / step * step); };
    // Rounded down, so a limit of 1023 with a step of 4 allows at most 1020.
    const int top = maxSide / step * step;
    // No sheet can be narrower than the widest cell or lower than the tallest. If widest exceeds
    // top the loop does not run and the result is empty.
    int widest = step;
    int tallest = step;
    for (const PackSize& c : cells) {
        widest = std::max(widest, roundUp(c.width));
        tallest = std::max(tallest, roundUp(c.height));
    }
    const long needed = cellArea(cells);
    auto better = [](long area, int w, int h, const Packing& than) {
        const long thanArea = long(than.width) * than.height;
        return std::make_tuple(area, std::abs(w - h), -w) <
               std::make_tuple(thanArea, std::abs(than.width - than.height), -than.width);
    };
    std::optional<Packing> best;
    for (int w = widest; w <= top; w += step) {
        // The area bound divided by the width, rounded up: 1000 pixels at width 64 need 16 rows.
        int low = std::max(tallest, roundUp((needed + w - 1) / w));
        int high = top;
        // low is the least height this width could reach. If even that does not beat the best
        // sheet so far, no greater height can, and the packing is skipped.
        if (low > high || (best && !better(long(w) * low, w, low, *best))) {
            continue;
        }
        auto found = packInAnyOrder(cells, w, high);
        if (!found) {
            continue;
        }
        // Bisection over the height. The greedy packer is not strictly monotonic in it, so the height found
        // is one that packed, though a lower one might pack too.
        while (low < high) {
            // Halves in whole steps, so mid stays a multiple of step and below high: 16 and 40
            // with a step of 4 give 28. Throughout the loop, found holds the positions for the
            // height high.
            const int mid = low + (high - low) / step / 2 * step;
            if (auto positions = packInAnyOrder(cells, w, mid)) {
                found = std::move(positions);
                high = mid;
            } else {
                low = mid + step;
            }
        }
        // Compared again because the height that packed may be above the bound tested earlier.
        if (!best || better(long(w) * high, w, high, *best)) {
            best = Packing{w, high, std::move(*found)};
        }
    }
    return best;
}

}  // namespace assetgen
