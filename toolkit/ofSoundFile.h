// Whole-file audio decoding for the sound player, and a writer the tests use to make
// their recordings. Must not include any sndfile, OpenAL or GL header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ofSoundPcm {
    std::vector<int16_t> samples;  // interleaved frames
    int channels = 1;              // 1 or 2
    int sampleRate = 0;
    long long frames = 0;
};

// Decodes to the end of the data (a header's frame count may be an estimate), as
// floats clamped to [-1, 1] (NaN reads 0) and then 16-bit. Stereo stays stereo, any
// other channel count is mixed to mono. A file without a single frame, or one whose
// 16-bit data would pass INT_MAX bytes, fails. On failure why says what went wrong.
bool ofDecodeSoundFile(const std::string& path, ofSoundPcm& pcm, std::string& why);

enum class ofSoundFileKind { Wav16, WavFloat, Flac, OggVorbis, Mp3 };

// Test aid: writes interleaved float frames. False when this build of the library
// cannot write the kind, or the file cannot be written.
bool ofWriteSoundFile(const std::string& path, ofSoundFileKind kind, const std::vector<float>& samples,
                      int channels, int sampleRate);
