#pragma once
// Reads how long a sound file plays without decoding it, for the silent player: MP3 (MPEG audio
// layers I-III, with ID3v2 tags and a Xing/Info frame), RIFF WAVE and Ogg Vorbis.

#include <string>

namespace engine {

class SoundFileInfo {
public:
    // The playing time in seconds of the file held in `bytes`; false when it is none of these formats.
    static bool readDuration(const std::string& bytes, double& seconds);

private:
    static bool readMpegDuration(const unsigned char* data, size_t size, double& seconds);
    static bool readWaveDuration(const unsigned char* data, size_t size, double& seconds);
    static bool readVorbisDuration(const unsigned char* data, size_t size, double& seconds);
};

}  // namespace engine
