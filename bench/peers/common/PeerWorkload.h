#pragma once
// The workload that Wexolo and the programs a developer might pick instead (SFML, LÖVE) run alike, and
// the numbers every one of them prints. bench/peers/love/main.lua repeats these constants and formulas
// in Lua; a change here is a change there.
//
// A 450 × 800 frame: a full-frame opaque background, `marks` static 5.6-pixel trail marks (an 8-pixel
// disc drawn at 0.7), 20 textured 28-pixel balls on 20 dynamic frictionless elastic circles, 60 static
// walls (the frame's four sides and 56 posts), no gravity, one physics step of 1/60 s a frame, and a
// finish at the end of every frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace peers {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr int kFrames = 600;
constexpr int kWarmUpFrames = 60;
constexpr int kDefaultMarks = 2000;
constexpr int kBalls = 20;
constexpr float kBallRadius = 14;  // pixels: a 28-pixel ball
constexpr int kBallTexture = 28;
constexpr int kMarkTexture = 8;
constexpr float kMarkScale = 0.7f;    // 5.6 pixels on screen
constexpr float kWallThickness = 10;  // the four sides, inside the frame
constexpr int kPostColumns = 7;
constexpr int kPostRows = 8;
constexpr float kPostSide = 12;
constexpr double kStep = 1.0 / 60.0;

struct Point {
    float x;
    float y;
};

// The frame's four sides then the posts, as centre and size (y up from the lower edge).
struct Wall {
    Point centre;
    Point size;
};

inline std::vector<Wall> walls() {
    std::vector<Wall> result;
    const float w = kWidth;
    const float h = kHeight;
    const float t = kWallThickness;
    result.push_back({{w / 2, t / 2}, {w, t}});
    result.push_back({{w / 2, h - t / 2}, {w, t}});
    result.push_back({{t / 2, h / 2}, {t, h}});
    result.push_back({{w - t / 2, h / 2}, {t, h}});
    for (int row = 1; row <= kPostRows; ++row) {
        for (int column = 1; column <= kPostColumns; ++column)
            result.push_back(
                {{w * column / (kPostColumns + 1), h * row / (kPostRows + 1)}, {kPostSide, kPostSide}});
    }
    return result;
}

// The same sequence in every program (an LCG exact in Lua's doubles too).
class Sequence {
public:
    // In [0, 1).
    double next() {
        _state = (_state * 1664525u + 1013904223u) & 0xffffffffu;
        return static_cast<double>(_state) / 4294967296.0;
    }

private:
    uint64_t _state = 12345;
};

// Mark centres over the whole frame, then ball starts (the centres of the cells between the posts) and
// velocities of 100–200 pixels a second in any direction, all from one sequence.
struct Layout {
    std::vector<Point> marks;
    std::vector<Point> ballStarts;
    std::vector<Point> ballVelocities;
};

inline Layout layout(int markCount) {
    Layout result;
    Sequence sequence;
    for (int i = 0; i < markCount; ++i) {
        const double x = sequence.next() * kWidth;
        const double y = sequence.next() * kHeight;
        result.marks.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    const float cellWidth = static_cast<float>(kWidth) / (kPostColumns + 1);
    const float cellHeight = static_cast<float>(kHeight) / (kPostRows + 1);
    for (int i = 0; i < kBalls; ++i) {
        const int column = i % 5;
        const int row = i / 5;
        result.ballStarts.push_back({cellWidth * (column * 1.5f + 0.5f), cellHeight * (row * 2 + 0.5f)});
        const double angle = sequence.next() * 6.283185307179586;
        const double speed = 100 + 100 * sequence.next();
        result.ballVelocities.push_back(
            {static_cast<float>(std::cos(angle) * speed), static_cast<float>(std::sin(angle) * speed)});
    }
    return result;
}

// Straight (not premultiplied) RGBA, rows top-down.
inline std::vector<uint8_t> backgroundPixels() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<uint8_t>(((x / 32 + y / 32) % 2) * 64 + 96);
            p[3] = 255;
        }
    }
    return pixels;
}

// A disc with a one-pixel soft edge in one colour, transparent around it.
inline std::vector<uint8_t> discPixels(int side, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    const float half = side / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = x + 0.5f - half;
            const float dy = y + 0.5f - half;
            const float edge = std::min(std::max(half - std::sqrt(dx * dx + dy * dy), 0.0f), 1.0f);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<uint8_t>(255 * edge + 0.5f);
        }
    }
    return pixels;
}

inline std::vector<uint8_t> ballPixels() {
    return discPixels(kBallTexture, 240, 240, 250);
}
inline std::vector<uint8_t> markPixels() {
    return discPixels(kMarkTexture, 40, 40, 40);
}

inline void premultiply(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * pixels[i + 3] + 127) / 255);
    }
}

inline double median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// Frame times in seconds, measured after the warm-up frames; `finish` is the time inside the finish.
// Room for every frame from the start, so that the measured frames allocate nothing of their own.
struct Timings {
    Timings() {
        whole.reserve(kFrames);
        main.reserve(kFrames);
    }
    std::vector<double> whole;
    std::vector<double> main;
    void add(double frame, double finish) {
        whole.push_back(frame);
        main.push_back(frame - finish);
    }
};

// The one line scripts/bench reads from every program.
inline void report(const char* program, int marks, const Timings& timings, double extraCounter = -1,
                   const char* extraName = nullptr) {
    std::printf("peer=%s marks=%d frames=%zu whole_ms=%.4f main_ms=%.4f peak_mb=%.2f", program, marks,
                timings.whole.size(), median(timings.whole) * 1e3, median(timings.main) * 1e3,
                peakResidentMegabytes());
    if (extraName)
        std::printf(" %s=%.3f", extraName, extraCounter);
    std::printf("\n");
    std::fflush(stdout);
}

// The mark count from the first argument, or the default.
inline int markCount(int argc, char** argv) {
    return argc > 1 ? std::max(0, std::atoi(argv[1])) : kDefaultMarks;
}

}  // namespace peers
