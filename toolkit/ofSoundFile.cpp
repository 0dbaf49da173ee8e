// Whole-file decoding and the test writer, on libsndfile.
// OpenAL, GL and GTK headers do not belong here.
#include "ofSoundFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "ofFileUtils.h"

namespace {

// Closes a descriptor the library was given but does not own.
struct ClosedAtEnd {
    int fd;
    // sf_open_fd was given SF_FALSE for closing, so this destructor closes the descriptor on every
    // return path of the decoder, after the explicit sf_close.
    ~ClosedAtEnd() { ::close(fd); }
};

int16_t toSample(float x) {
    // NaN is tested before clamping because std::clamp passes NaN through unchanged.
    if (std::isnan(x)) return 0;
    x = std::clamp(x, -1.0f, 1.0f);
    // Full scale maps to ±32767, so -1.0 gives -32767, never -32768; 0.5 gives lrint(16383.5) =
    // 16384 under the default round-to-nearest-even mode.
    return static_cast<int16_t>(std::lrint(x * 32767.0f));
}

int formatOf(ofSoundFileKind kind) {
    switch (kind) {
        case ofSoundFileKind::Wav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case ofSoundFileKind::WavFloat: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        case ofSoundFileKind::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case ofSoundFileKind::OggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case ofSoundFileKind::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

}  // namespace

bool ofDecodeSoundFile(const std::string& path, ofSoundPcm& pcm, std::string& why) {
    pcm = ofSoundPcm();
    // Only a regular file is decoded; the library reads the descriptor that was checked.
    const int fd = ofOpenRegularFile(path, &why);
    if (fd < 0) return false;
    const ClosedAtEnd closer{fd};
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file) {
        why = sf_strerror(nullptr);
        return false;
    }
    // Zero channels would divide by zero in the mono mix below.
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        why = "no channels or no sample rate";
        return false;
    }
    // Floats are read unclipped: loud Vorbis or MP3 samples beyond full scale would
    // wrap as 16-bit reads, so they are clamped here instead.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    const int inChannels = info.channels;
    // Example: a 6-channel file gives channels 1, each frame the average of its six values; mono
    // input also stays 1.
    pcm.channels = inChannels == 2 ? 2 : 1;
    pcm.sampleRate = info.samplerate;
    // Keeps the 16-bit byte size within an int: stereo allows INT_MAX/4 = 536870911 frames, mono
    // twice that.
    const long long maxFrames = INT_MAX / (pcm.channels * static_cast<long long>(sizeof(int16_t)));
    // The header count is capped at ten minutes for the reservation, so a wrong or huge count
    // cannot force a large allocation up front; longer files just grow the vector.
    const long long tenMinutes = 600LL * info.samplerate;
    pcm.samples.reserve(static_cast<size_t>(std::clamp<long long>(info.frames, 0, tenMinutes)) *
                        static_cast<size_t>(pcm.channels));

    constexpr sf_count_t chunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(chunkFrames) * static_cast<size_t>(inChannels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), chunkFrames);
        if (got <= 0) break;
        // Checked before the chunk is appended, so pcm never exceeds maxFrames; on overflow
        // everything decoded so far is thrown away.
        if (pcm.frames + got > maxFrames) {
            sf_close(file);
            pcm = ofSoundPcm();
            why = "recording too long";
            return false;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = &chunk[static_cast<size_t>(f) * static_cast<size_t>(inChannels)];
            if (pcm.channels == 2) {
                pcm.samples.push_back(toSample(frame[0]));
                pcm.samples.push_back(toSample(frame[1]));
            } else {
                double sum = 0;
                for (int c = 0; c < inChannels; ++c) sum += frame[c];
                pcm.samples.push_back(toSample(static_cast<float>(sum / inChannels)));
            }
        }
        pcm.frames += got;
    }
    sf_close(file);
    // A header can promise frames that never arrive; only frames actually read count.
    if (pcm.frames == 0) {
        why = "no audio data";
        return false;
    }
    return true;
}

bool ofWriteSoundFile(const std::string& path, ofSoundFileKind kind, const std::vector<float>& samples,
                      int channels, int sampleRate) {
    if (channels < 1 || sampleRate < 1) return false;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = formatOf(kind);
    if (!sf_format_check(&info)) return false;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // Samples that do not fill a whole frame are dropped: 5 samples on 2 channels write 2 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool complete = sf_writef_float(file, samples.data(), frames) == frames;
    // The file is closed even after a short write; success needs both a complete write and a clean
    // close.
    return sf_close(file) == 0 && complete;
}
