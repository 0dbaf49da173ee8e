// Recordings the sound tests make for themselves in a fresh temporary folder: a
// two-second sine in each format this machine's libsndfile can write, plus broken
// files, a pipe and a link to a device. Must not include any sndfile, OpenAL or GL header.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ofSoundFile.h"

namespace soundFixtures {

constexpr int sampleRate = 22050;
constexpr double sineSeconds = 2.0;

inline std::vector<float> sine(double seconds, int channels, float amplitude = 0.5f) {
    const int frames = static_cast<int>(seconds * sampleRate);
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(amplitude * static_cast<float>(std::sin(2 * 3.14159265358979323846 * 440.0 * (c + 1) * i / sampleRate)));
    return samples;
}

struct Format {
    const char* name;  // file name in the folder
    ofSoundFileKind kind;
};

inline const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"sine.wav", ofSoundFileKind::Wav16},
        {"sine.flac", ofSoundFileKind::Flac},
        {"sine.ogg", ofSoundFileKind::OggVorbis},
        {"sine.mp3", ofSoundFileKind::Mp3},
    };
    return all;
}

// The folder, made once per test program and removed when the program exits (also a
// death-test child, which leaves through exit()).
class Folder : public ::testing::Environment {
public:
    static std::string path(const std::string& name) { return folder + "/" + name; }
    static bool has(const std::string& name) { return std::filesystem::exists(path(name)); }

    void SetUp() override {
        char pattern[] = "/tmp/quorvane-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::atexit(removeFolder);
        for (const Format& f : formats())
            ofWriteSoundFile(path(f.name), f.kind, sine(sineSeconds, 1), 1, sampleRate);
        ASSERT_TRUE(has("sine.wav"));
        ASSERT_TRUE(ofWriteSoundFile(path("stereo.wav"), ofSoundFileKind::Wav16, sine(1.0, 2), 2, sampleRate));
        ASSERT_TRUE(ofWriteSoundFile(path("short.wav"), ofSoundFileKind::Wav16, sine(0.5, 1), 1, sampleRate));
        std::ofstream(path("notAudio.txt")) << "HAS_SAMPLE_TIME_DATA:0\nnot a recording\n";
        copyPrefix("sine.wav", "truncated.wav", 30);
        copyPrefix("sine.wav", "headerOnly.wav", 44);
        copyPrefix("sine.ogg", "truncated.ogg", 200);
        // Named as recordings but no regular files: a pipe with no writer, a link to a device.
        ASSERT_EQ(mkfifo(path("pipe.wav").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/urandom", path("random.wav"));
    }

private:
    static void removeFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static void copyPrefix(const std::string& from, const std::string& to, size_t bytes) {
        std::ifstream in(path(from), std::ios::binary);
        std::vector<char> data(bytes);
        in.read(data.data(), static_cast<std::streamsize>(bytes));
        std::ofstream(path(to), std::ios::binary).write(data.data(), in.gcount());
    }
    static inline std::string folder;
};

}  // namespace soundFixtures
