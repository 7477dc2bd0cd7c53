#include "engine/platform/internal/SoundFileInfo.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

uint32_t readLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t readLe16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct MpegFrame {
    size_t length = 0;
    int samples = 0;
    int sampleRate = 0;
};

// Bit rates in kbit/s by [table][index - 1]: MPEG-1 layers I, II, III, then MPEG-2/2.5 layer I, layers
// II/III.
constexpr int kBitRates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

bool parseMpegHeader(const unsigned char* p, MpegFrame& frame) {
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
        return false;
    int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    int layer = 4 - ((p[1] >> 1) & 3);
    int bitRateIndex = p[2] >> 4;
    int sampleRateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    // Free-format streams give no frame length in the header, so they are not measured.
    if (version == 1 || layer == 4 || bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3)
        return false;
    bool mpeg1 = version == 3;
    int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    long bitRate = kBitRates[table][bitRateIndex - 1] * 1000L;
    frame.sampleRate = kSampleRates[sampleRateIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    if (layer == 1) {
        frame.samples = 384;
        frame.length = static_cast<size_t>((12 * bitRate / frame.sampleRate + padding) * 4);
    } else {
        frame.samples = (layer == 3 && !mpeg1) ? 576 : 1152;
        frame.length = static_cast<size_t>(frame.samples / 8 * bitRate / frame.sampleRate + padding);
    }
    return true;
}

bool holdsInfoTag(const unsigned char* frame, size_t length) {
    // The Xing/Info tag sits after the side information, at most 36 bytes into the frame.
    for (size_t offset = 4; offset + 4 <= length && offset <= 40; ++offset) {
        if (memcmp(frame + offset, "Xing", 4) == 0 || memcmp(frame + offset, "Info", 4) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool SoundFileInfo::readDuration(const std::string& bytes, double& seconds) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size >= 12 && memcmp(data, "RIFF", 4) == 0 && memcmp(data + 8, "WAVE", 4) == 0) {
        return readWaveDuration(data, size, seconds);
    }
    if (size >= 4 && memcmp(data, "OggS", 4) == 0)
        return readVorbisDuration(data, size, seconds);
    return readMpegDuration(data, size, seconds);
}

bool SoundFileInfo::readMpegDuration(const unsigned char* data, size_t size, double& seconds) {
    size_t pos = 0;
    while (pos + 10 <= size && memcmp(data + pos, "ID3", 3) == 0) {
        size_t tagSize = (data[pos + 6] & 0x7fu) << 21 | (data[pos + 7] & 0x7fu) << 14 |
                         (data[pos + 8] & 0x7fu) << 7 | (data[pos + 9] & 0x7fu);
        pos += 10 + tagSize + ((data[pos + 5] & 0x10) ? 10 : 0);
    }
    // Some encoders leave padding before the first frame; look for it a little way on.
    constexpr size_t kSyncSearch = 65536;
    MpegFrame frame;
    size_t searchEnd = pos + kSyncSearch;
    while (pos + 4 <= size && pos < searchEnd && !parseMpegHeader(data + pos, frame))
        ++pos;
    if (pos + 4 > size || pos >= searchEnd)
        return false;

    int sampleRate = frame.sampleRate;
    long long samples = 0;
    int frames = 0;
    bool first = true;
    while (pos + 4 <= size && parseMpegHeader(data + pos, frame) && frame.sampleRate == sampleRate &&
           pos + frame.length <= size) {
        if (!(first && holdsInfoTag(data + pos, frame.length)))
            samples += frame.samples;
        first = false;
        ++frames;
        pos += frame.length;
    }
    // One lone frame is accepted only when it fills the data up to its end or an ID3v1 tag; otherwise a
    // chance sync pattern in other data would pass as sound.
    bool atEnd = pos == size || (pos + 3 <= size && memcmp(data + pos, "TAG", 3) == 0);
    if (frames == 0 || (frames == 1 && !atEnd))
        return false;
    seconds = static_cast<double>(samples) / sampleRate;
    return true;
}

bool SoundFileInfo::readWaveDuration(const unsigned char* data, size_t size, double& seconds) {
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        uint32_t chunkSize = readLe32(data + pos + 4);
        const unsigned char* body = data + pos + 8;
        size_t available = size - pos - 8;
        if (memcmp(data + pos, "fmt ", 4) == 0 && available >= 16) {
            byteRate = readLe32(body + 8);
            if (readLe16(body + 2) == 0)
                return false;
        } else if (memcmp(data + pos, "data", 4) == 0) {
            if (byteRate == 0)
                return false;
            // Streaming writers leave the size at its maximum; the data then runs to the end of the file.
            size_t dataSize = chunkSize < available ? chunkSize : available;
            seconds = static_cast<double>(dataSize) / byteRate;
            return true;
        }
        pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    return false;
}

bool SoundFileInfo::readVorbisDuration(const unsigned char* data, size_t size, double& seconds) {
    // The first page carries the identification header: "\x01vorbis", version, channels, sample rate.
    if (size < 27)
        return false;
    size_t packet = 27 + data[26];
    if (packet + 16 > size || memcmp(data + packet, "\x01vorbis", 7) != 0)
        return false;
    uint32_t sampleRate = readLe32(data + packet + 12);
    if (sampleRate == 0)
        return false;
    // The last page's granule position is the number of samples of the stream.
    for (size_t pos = size - 27 + 1; pos-- > 0;) {
        if (memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0)
            continue;
        uint64_t granule = static_cast<uint64_t>(readLe32(data + pos + 6)) |
                           static_cast<uint64_t>(readLe32(data + pos + 10)) << 32;
        if (granule == UINT64_MAX)
            continue;
        seconds = static_cast<double>(granule) / sampleRate;
        return true;
    }
    return false;
}

}  // namespace engine
