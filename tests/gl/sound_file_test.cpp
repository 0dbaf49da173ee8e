// Tests of whole-file decoding: every format, sample values, clamping of loud and
// NaN samples, channel handling, and files that must not decode.
// Needs no display or sound device. Must not include any sndfile or GL header.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ofSoundFile.h"
#include "soundFixtures.h"

using soundFixtures::Folder;

// Expected length is 2.0 × 22050 = 44100 frames, so the Ogg tolerance allows ±441 frames and the
// MP3 one ±2205. Folder::SetUp does not check the writes of the compressed formats, so a format
// this libsndfile cannot write has no file here and its case is skipped.
TEST(ofDecodeSoundFileTest, everyFormatDecodesTheWholeSine) {
    struct Case {
        const char* name;
        double frameTolerance;  // lossy encoders add delay and padding
    };
    const Case cases[] = {{"sine.wav", 0}, {"sine.flac", 0}, {"sine.ogg", 0.01}, {"sine.mp3", 0.05}};
    const double expected = soundFixtures::sineSeconds * soundFixtures::sampleRate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Folder::has(c.name)) {
            std::printf("this libsndfile cannot write %s: case skipped\n", c.name);
            continue;
        }
        ofSoundPcm pcm;
        std::string why;
        ASSERT_TRUE(ofDecodeSoundFile(Folder::path(c.name), pcm, why)) << why;
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.sampleRate, soundFixtures::sampleRate);
        EXPECT_NEAR(static_cast<double>(pcm.frames), expected, expected * c.frameTolerance);
        // The sine is mono, so there is one sample per frame.
        EXPECT_EQ(pcm.samples.size(), static_cast<size_t>(pcm.frames));
        int peak = 0;
        for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // An amplitude of 0.5 scaled to 16 bits gives about 16384, and the 10% tolerance absorbs
        // what a lossy codec does to the peak.
        EXPECT_NEAR(peak, 16384, 16384 * 0.1) << "a half-scale sine";
    }
}

// This one reports a missing MP3 encoder as a skipped test, where the loop above only prints a
// line and goes on.
TEST(ofDecodeSoundFileTest, mp3IsWritableHere) {
    if (!Folder::has("sine.mp3")) GTEST_SKIP() << "this libsndfile cannot write MP3";
    ofSoundPcm pcm;
    std::string why;
    EXPECT_TRUE(ofDecodeSoundFile(Folder::path("sine.mp3"), pcm, why)) << why;
}

// Checks every 97th sample of the 16-bit WAV against the float source scaled by 32767. The
// tolerance of 2 counts allows for rounding both on the way into the file and on the way out.
TEST(ofDecodeSoundFileTest, pcmSamplesComeBackExactly) {
    ofSoundPcm pcm;
    std::string why;
    ASSERT_TRUE(ofDecodeSoundFile(Folder::path("sine.wav"), pcm, why)) << why;
    const std::vector<float> source = soundFixtures::sine(soundFixtures::sineSeconds, 1);
    ASSERT_EQ(pcm.samples.size(), source.size());
    for (size_t i = 0; i < source.size(); i += 97)
        EXPECT_NEAR(pcm.samples[i], source[i] * 32767.0f, 2.0) << "sample " << i;
}

TEST(ofDecodeSoundFileTest, loudAndNanSamplesAreClampedNotWrapped) {
    const std::vector<float> loud = {0.5f, 1.5f, -3.0f, NAN, -1.0f, 1.0f, INFINITY, -INFINITY};
    const int16_t expected[] = {16384, 32767, -32767, 0, -32767, 32767, 32767, -32767};
    const std::string path = Folder::path("loud.wav");
    ASSERT_TRUE(ofWriteSoundFile(path, ofSoundFileKind::WavFloat, loud, 1, soundFixtures::sampleRate));
    ofSoundPcm pcm;
    std::string why;
    ASSERT_TRUE(ofDecodeSoundFile(path, pcm, why)) << why;
    ASSERT_EQ(pcm.samples.size(), loud.size());
    for (size_t i = 0; i < loud.size(); ++i) EXPECT_EQ(pcm.samples[i], expected[i]) << "sample " << i;
}

TEST(ofDecodeSoundFileTest, stereoStaysStereoAndMoreChannelsMixToMono) {
    ofSoundPcm pcm;
    std::string why;
    ASSERT_TRUE(ofDecodeSoundFile(Folder::path("stereo.wav"), pcm, why)) << why;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.samples.size(), static_cast<size_t>(pcm.frames) * 2);

    // Three channels are averaged to mono: frame 0 gives (0.3 + 0.6 + 0.9) / 3 = 0.6 and frame 1
    // gives (-0.3 - 0.3 + 0) / 3 = -0.2, each scaled by 32767 and rounded. pcm still holds the
    // stereo result, so the decode must overwrite channels, frames and samples.
    const std::vector<float> threeChannels = {0.3f, 0.6f, 0.9f, -0.3f, -0.3f, 0.0f};
    const std::string path = Folder::path("three.wav");
    ASSERT_TRUE(ofWriteSoundFile(path, ofSoundFileKind::WavFloat, threeChannels, 3, soundFixtures::sampleRate));
    ASSERT_TRUE(ofDecodeSoundFile(path, pcm, why)) << why;
    EXPECT_EQ(pcm.channels, 1);
    ASSERT_EQ(pcm.frames, 2);
    EXPECT_EQ(pcm.samples[0], static_cast<int16_t>(std::lrint(0.6f * 32767.0f)));
    EXPECT_EQ(pcm.samples[1], static_cast<int16_t>(std::lrint(-0.2f * 32767.0f)));
}

// Each failure must give a reason and leave pcm empty. The empty name resolves to the folder
// itself, and pipe.wav is a FIFO with no writer.
TEST(ofDecodeSoundFileTest, filesThatAreNoRecordingFail) {
    for (const char* name : {"missing.wav", "notAudio.txt", "truncated.wav", "headerOnly.wav", "truncated.ogg", "",
                             "pipe.wav", "random.wav"}) {
        SCOPED_TRACE(name);
        ofSoundPcm pcm;
        std::string why;
        EXPECT_FALSE(ofDecodeSoundFile(Folder::path(name), pcm, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(pcm.frames, 0);
        EXPECT_TRUE(pcm.samples.empty());
    }
}

// Devices, pipes and folders fail at once, as a missing file does, without reading a byte.
TEST(ofDecodeSoundFileTest, onlyRegularFilesAreRead) {
    // Every one of these, including random.wav (a symlink to a device) and the folder path, must
    // be refused with exactly this reason, so the type check follows links.
    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/urandom"), std::string("/dev/null"),
                                    Folder::path("pipe.wav"), Folder::path("random.wav"), Folder::path("")}) {
        SCOPED_TRACE(path);
        ofSoundPcm pcm;
        std::string why;
        EXPECT_FALSE(ofDecodeSoundFile(path, pcm, why));
        EXPECT_EQ(why, "not a regular file");
        EXPECT_EQ(pcm.frames, 0);
        EXPECT_TRUE(pcm.samples.empty());
    }
}

TEST(ofDecodeSoundFileTest, realRecordingDecodesWhole) {
    ofSoundPcm pcm;
    std::string why;
    ASSERT_TRUE(ofDecodeSoundFile(QUORVANE_SHARED_DIR "/realdata/silverswan-poly.wav", pcm, why)) << why;
    EXPECT_EQ(pcm.sampleRate, 11025);
    EXPECT_EQ(pcm.channels, 1);
    // (2156044 - 44) / 2 = 1078000 frames.
    EXPECT_EQ(pcm.frames, (2156044 - 44) / 2);
}

// libsndfile leaks the Vorbis header it allocated when it gives up on a broken Ogg
// file (nothing is handed back to close): keep leak-checking builds about our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

// Registering Folder makes its SetUp build the recordings before the first test, and gtest owns
// the environment object from here on.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Folder);
    return RUN_ALL_TESTS();
}
