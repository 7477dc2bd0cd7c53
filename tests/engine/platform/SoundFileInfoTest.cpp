/*
 * Checks readDuration on whole files held in memory: it gives the playing time in seconds for MP3,
 * WAVE and Ogg Vorbis and returns false for bytes that only resemble them. Variants are made by
 * joining or cutting the fixture files' bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/internal/SoundFileInfo.h"
#include "support/TempDir.h"

using engine::SoundFileInfo;

namespace {

// A file that cannot be opened gives an empty string, which the duration test catches before
// measuring.
std::string fixture(const std::string& name) {
    std::ifstream in(wexolo_test::fixturePath("platform/" + name), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(SoundFileInfo, MeasuresHowLongEachFormatPlays) {
    struct Case {
        const char* label;
        std::string bytes;
        double atLeast;
        double atMost;
    };
    // MP3 encoders pad the sound by up to two frames; WAVE and Vorbis give their exact sample counts.
    const Case cases[] = {
        {"MPEG-2 layer III with an Info frame", fixture("beep.mp3"), 0.25, 0.32},
        {"MPEG-1 layer III behind an ID3v2 tag", fixture("music.mp3"), 1.0, 1.06},
        {"MP3 after an ID3v1 tag is cut", fixture("music.mp3") + "TAG" + std::string(125, ' '), 1.0, 1.06},
        {"8-bit mono WAVE", fixture("tone.wav"), 0.5, 0.5},
        {"Ogg Vorbis", fixture("tone.ogg"), 16538 / 22050.0, 16538 / 22050.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(c.bytes.empty());
        // Starts below zero, so a success that leaves it unset fails the lower bound.
        double seconds = -1;
        ASSERT_TRUE(SoundFileInfo::readDuration(c.bytes, seconds));
        // The margin absorbs rounding where both bounds are equal, as for Vorbis: 16538 samples at
        // 22050 a second, about 0.75 s.
        EXPECT_GE(seconds, c.atLeast - 1e-9);
        EXPECT_LE(seconds, c.atMost + 1e-9);
    }
}

TEST(SoundFileInfo, RejectsWhatIsNotSound) {
    std::string mp3 = fixture("music.mp3");
    std::string wave = fixture("tone.wav");
    std::string noise(4000, '\0');
    // Computed from the index, so each run tests the same bytes.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The cut at 109 bytes keeps a 10-byte ID3v2 header and 99 bytes of tag. The lone sync pattern
    // is given by length and followed by filler, so one matching header must not be enough.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"noise", noise},
        {"a lone sync pattern", std::string("\xff\xfb\x90\x64", 4) + std::string(100, 'x')},
        {"ID3v2 tag with nothing after it", mp3.substr(0, 10 + 99)},
        {"WAVE without a data chunk", wave.substr(0, 36)},
        {"RIFF header only", wave.substr(0, 12)},
        {"Ogg page header only", std::string("OggS") + std::string(30, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        double seconds = -1;
        EXPECT_FALSE(SoundFileInfo::readDuration(c.bytes, seconds));
    }
}
