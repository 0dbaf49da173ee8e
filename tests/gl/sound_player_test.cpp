// Tests of the recording player on the real-time "No Output" device
// (ALSOFT_DRIVERS=null): loading, play and positions, seeks, pause, the end of a
// recording, failed loads, the paused state across loads, shutdown, and a machine
// with no sound device, where a silent clock plays instead. Must not include any OpenAL, sndfile or GL header.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "ofSoundPlayer.h"
#include "ofUtils.h"
#include "soundFixtures.h"

using soundFixtures::Folder;

namespace {

// Player positions advance in real time, so the tests sleep rather than step a clock.
void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Positions advance in real time; these bounds leave room for a busy machine.
constexpr int slack = 250;

// The state expected after a stop, the end of a recording, an unload or a failed load.
void expectSilentAndEmpty(const ofSoundPlayer& player) {
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_EQ(player.getPositionMS(), 0);
    EXPECT_EQ(player.getPosition(), 0.0f);
}

// Runs in a fresh process (the sound system is process-wide) on a driver that does
// not exist: one message, loads succeed, and a silent clock over the decoded length plays
// each recording as the device would. Prints each failed step; returns their number.
int silentClockFailures() {
    // Overwrites the "null" driver that main sets. This runs inside the death-test child, so the
    // bad driver and the sound system it opens never reach the parent process.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    int failures = 0;
    // A death-test child reports only through its exit code and its output, so failures are
    // counted and printed here instead of being gtest assertions.
    const auto expect = [&failures](bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    };
    const auto within = [](int ms, int lo, int hi) { return lo <= ms && ms <= hi; };
    ofSoundPlayer a;
    ofSoundPlayer b;
    expect(a.loadSound(Folder::path("sine.wav")) && b.loadSound(Folder::path("sine.flac")), "loads succeed");
    expect(!a.loadSound(Folder::path("notAudio.txt")), "a file that is no recording still fails");
    a.play();
    // play() on a player whose load failed does nothing.
    expect(!a.isLoaded() && !a.getIsPlaying() && a.getPositionMS() == 0, "a failed load holds nothing to play");

    b.setPositionMS(1500);
    b.setPaused(false);
    // A seek or resume on a player that has not been played is ignored.
    expect(!b.getIsPlaying() && b.getPositionMS() == 0, "before play nothing moves");
    b.play();
    expect(b.getIsPlaying() && b.getPositionMS() <= slack, "play starts from the beginning");
    waitMs(300);
    // After 300 ms the position must read 290 to 550 ms. sine.flac lasts 2 s, so the fraction is
    // ms / 2000.
    expect(within(b.getPositionMS(), 290, 300 + slack), "the position advances with the time played");
    expect(std::fabs(b.getPosition() - b.getPositionMS() / 2000.0f) < 0.05f, "the fraction follows the time");

    b.setPaused(true);
    const int held = b.getPositionMS();
    waitMs(200);
    expect(b.getIsPlaying() && b.getIsPaused() && b.getPositionMS() == held,
           "pause holds the position and counts as playing");
    b.setPositionMS(1200);
    expect(b.getPositionMS() == 1200, "a seek by milliseconds moves the held position");
    struct Seek {
        int ms;          // used unless byFraction
        float fraction;
        bool byFraction;
        int expectedMs;
    };
    // Paused, so each reading is exact: 0.25 × 2000 = 500 ms, while negative, INT_MIN,
    // negative-fraction and NaN seeks all clamp to 0.
    const Seek seeks[] = {{0, 0.25f, true, 500}, {-50, 0, false, 0}, {INT_MIN, 0, false, 0},
                          {0, -0.5f, true, 0},   {0, NAN, true, 0},   {1500, 0, false, 1500}};
    for (const Seek& seek : seeks) {
        if (seek.byFraction)
            b.setPosition(seek.fraction);
        else
            b.setPositionMS(seek.ms);
        expect(b.getPositionMS() == seek.expectedMs, "seeks clamp to the recording");
    }
    b.setPositionMS(500);
    b.setPaused(false);
    waitMs(200);
    // Resuming at 500 ms and waiting 200 ms must read 690 to 950 ms.
    expect(within(b.getPositionMS(), 690, 700 + slack), "resume goes on from the held position");

    b.setPositionMS(INT_MAX);
    // The last of the 44100 frames begins about 1999.95 ms in, hence the 1990 floor. Within 150 ms
    // the player runs off the end.
    expect(b.getPositionMS() >= 1990, "a seek past the end lands on the last frame");
    waitMs(150);
    expect(!b.getIsPlaying() && b.getPositionMS() == 0 && b.getPosition() == 0.0f,
           "played to its end: not playing, position 0");
    // Once ended, pausing, resuming, looping and seeking do not restart it; only play() does.
    b.setPaused(true);
    b.setPaused(false);
    b.setLoop(true);
    b.setPositionMS(100);
    expect(!b.getIsPlaying(), "an ended recording stays ended");
    b.setLoop(false);
    b.play();
    expect(b.getIsPlaying(), "play after the end starts again");
    b.stop();
    expect(!b.getIsPlaying() && b.getPositionMS() == 0, "stop ends the playing");

    // short.wav lasts 0.5 s. The pause set before the load carries over, so play() starts at 0 and
    // the position holds there.
    b.setPaused(true);
    expect(b.loadSound(Folder::path("short.wav")) && b.getIsPaused() && !b.getIsPlaying(),
           "the paused state survives a load, which plays nothing");
    b.play();
    waitMs(200);
    expect(b.getIsPlaying() && b.getPositionMS() == 0, "a paused player starts paused at the beginning");
    b.setPaused(false);
    b.setLoop(true);
    // 800 ms into a 500 ms looping recording it has wrapped at least once. After looping is turned
    // off, 600 ms finishes the current pass.
    waitMs(500 + 300);
    expect(b.getIsPlaying() && b.getPositionMS() < 500, "a looping recording starts over");
    b.setLoop(false);
    waitMs(500 + 100);
    expect(!b.getIsPlaying() && b.getPositionMS() == 0, "without looping it ends");

    b.play();
    ofSoundShutdown();
    // Shutdown must also drop the silent-clock players.
    expect(!b.isLoaded() && !b.getIsPlaying(), "shutdown drops the silent recording");
    return failures;
}

}  // namespace

// Runs only the formats the fixture could write. Each must start playing only on play() and
// advance over 300 ms of wall time; the fraction is ms / 2000 for the 2 s sine.
TEST(ofSoundPlayerTest, everyFormatLoadsPlaysAndAdvances) {
    for (const soundFixtures::Format& f : soundFixtures::formats()) {
        SCOPED_TRACE(f.name);
        if (!Folder::has(f.name)) continue;
        ofSoundPlayer player;
        EXPECT_FALSE(player.isLoaded());
        ASSERT_TRUE(player.loadSound(Folder::path(f.name)));
        EXPECT_TRUE(player.isLoaded());
        expectSilentAndEmpty(player);
        player.play();
        EXPECT_TRUE(player.getIsPlaying());
        EXPECT_FALSE(player.getIsPaused());
        waitMs(300);
        const int ms = player.getPositionMS();
        EXPECT_GE(ms, 100);
        EXPECT_LE(ms, 300 + slack);
        EXPECT_NEAR(player.getPosition(), player.getPositionMS() / 2000.0f, 0.05f);
    }
}

// A case whose ms is below -1000 (other than INT_MIN) seeks by its fraction, so {-2000, 0.25f}
// lands on 500 ms. The player keeps running, so a reading may be up to slack above the target, and
// it must still be playing after every seek, including a seek to 0.
TEST(ofSoundPlayerTest, seeksByMillisecondsAndFractionClampToTheRecording) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
    player.play();
    struct Case {
        int ms;
        float fraction;  // used when ms < -1000
        int expectedMs;
    };
    const Case cases[] = {
        {1000, 0, 1000}, {-2000, 0.25f, 500}, {0, 0, 0}, {-50, 0, 0}, {-2000, -0.5f, 0},
        {-2000, NAN, 0}, {1500, 0, 1500}, {INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ms " << c.ms << " fraction " << c.fraction);
        if (c.ms < -1000 && c.ms != INT_MIN)
            player.setPosition(c.fraction);
        else
            player.setPositionMS(c.ms);
        const int ms = player.getPositionMS();
        EXPECT_GE(ms, c.expectedMs);
        EXPECT_LE(ms, c.expectedMs + slack);
        EXPECT_TRUE(player.getIsPlaying());
    }
}

TEST(ofSoundPlayerTest, seekPastTheEndLandsOnTheLastFrameAndEnds) {
    for (bool byFraction : {false, true}) {
        ofSoundPlayer player;
        ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
        player.play();
        if (byFraction)
            player.setPosition(7.0f);
        else
            player.setPositionMS(INT_MAX);
        const int ms = player.getPositionMS();
        // Both a fraction of 7 and INT_MAX clamp to the last frame. The reading is 0 if the player
        // has already reached the end.
        EXPECT_TRUE(ms == 0 || ms >= 1990) << ms;
        waitMs(150);
        expectSilentAndEmpty(player);
    }
}

TEST(ofSoundPlayerTest, pauseHoldsThePositionAndCountsAsPlaying) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
    player.play();
    player.setPositionMS(500);
    player.setPaused(true);
    EXPECT_TRUE(player.getIsPaused());
    const int held = player.getPositionMS();
    // Seeking while playing lets the position move a little before the pause takes hold, hence >=
    // rather than ==.
    EXPECT_GE(held, 500);
    waitMs(200);
    EXPECT_EQ(player.getPositionMS(), held);
    EXPECT_TRUE(player.getIsPlaying());
    player.setPositionMS(1200);
    EXPECT_EQ(player.getPositionMS(), 1200) << "a seek while paused moves the held position";
    player.setPaused(false);
    waitMs(200);
    EXPECT_GT(player.getPositionMS(), 1200);
}

TEST(ofSoundPlayerTest, playRestartsFromTheBeginning) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
    // Playing after a seek restarts at the beginning. A paused player restarts at exactly 0 and
    // still counts as playing; after stop(), play() works again.
    player.setPositionMS(1500);  // before any play: not playing, nothing to move
    player.play();
    EXPECT_LE(player.getPositionMS(), slack);
    player.setPositionMS(1500);
    player.play();
    EXPECT_LE(player.getPositionMS(), slack);
    player.setPositionMS(1500);
    player.setPaused(true);
    player.play();
    EXPECT_EQ(player.getPositionMS(), 0) << "a paused player restarts paused at the beginning";
    EXPECT_TRUE(player.getIsPlaying());
    player.stop();
    expectSilentAndEmpty(player);
    player.play();
    EXPECT_TRUE(player.getIsPlaying());
}

TEST(ofSoundPlayerTest, playedToTheEndReadsZeroUnlessLooping) {
    ofSoundPlayer player;
    // short.wav lasts 0.5 s, so the 800 ms waits span one full play, and with looping a wrap.
    ASSERT_TRUE(player.loadSound(Folder::path("short.wav")));
    player.setVolume(0.5f);
    player.play();
    waitMs(500 + 300);
    expectSilentAndEmpty(player);

    player.setLoop(true);
    player.play();
    waitMs(500 + 300);
    EXPECT_TRUE(player.getIsPlaying());
    EXPECT_LT(player.getPositionMS(), 500);
    player.setLoop(false);
    waitMs(500 + 100);
    expectSilentAndEmpty(player);
}

TEST(ofSoundPlayerTest, unloadAndStopLeaveNothingPlaying) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("stereo.wav")));
    player.play();
    // After an unload every control call is a no-op and nothing plays.
    player.unloadSound();
    EXPECT_FALSE(player.isLoaded());
    expectSilentAndEmpty(player);
    player.play();
    player.setPaused(false);
    player.setPosition(0.5f);
    player.setPositionMS(10);
    player.stop();
    expectSilentAndEmpty(player);
}

TEST(ofSoundPlayerTest, failedLoadsAreLoggedAndDropTheOldRecording) {
    // Each bad file is loaded over a playing good one. The log must name the file, and the old
    // recording must be gone, so a later play() has nothing to start.
    for (const char* name : {"missing.wav", "notAudio.txt", "truncated.wav", "headerOnly.wav", "truncated.ogg",
                             "pipe.wav", "random.wav"}) {
        SCOPED_TRACE(name);
        ofSoundPlayer player;
        ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
        player.play();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(player.loadSound(Folder::path(name)));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, testing::HasSubstr("ofSoundPlayer: could not load"));
        EXPECT_THAT(log, testing::HasSubstr(name));
        EXPECT_FALSE(player.isLoaded());
        expectSilentAndEmpty(player);
        player.play();
        expectSilentAndEmpty(player);
    }
}

TEST(ofSoundPlayerTest, pausedStateSurvivesALoad) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
    player.play();
    player.setPaused(true);
    // The pause set on the first recording must carry over to the second. play() then holds at 0
    // until the pause is lifted.
    ASSERT_TRUE(player.loadSound(Folder::path("stereo.wav")));
    EXPECT_TRUE(player.getIsPaused());
    player.setPosition(0.0f);
    player.play();
    EXPECT_TRUE(player.getIsPlaying());
    waitMs(200);
    EXPECT_EQ(player.getPositionMS(), 0);
    player.setPaused(false);
    waitMs(200);
    EXPECT_GT(player.getPositionMS(), 100);
}

TEST(ofSoundPlayerTest, relativeNamesResolveAgainstTheDataRoot) {
    // The data root is given as a file path, and relative names resolve against the folder that
    // holds it. The same happens below with the shared realdata folder.
    ofSetDataPathRoot(Folder::path("piece.txt"));
    ofSoundPlayer player;
    EXPECT_TRUE(player.loadSound("sine.flac"));
    ofSetDataPathRoot(QUORVANE_SHARED_DIR "/realdata/silverswan.txt");
    ASSERT_TRUE(player.loadSound("silverswan-poly.wav"));
    player.play();
    player.setPosition(0.5f);
    // 1078000 frames × 1000 / 11025 = 97777 ms, computed in 64-bit to avoid overflow, and half of
    // that is 48888 ms.
    const int halfMs = static_cast<int>((2156044 - 44) / 2 * 1000LL / 11025 / 2);
    EXPECT_GE(player.getPositionMS(), halfMs - 1);
    EXPECT_LE(player.getPositionMS(), halfMs + slack);
}

// The worker reads the position under the app's mutex while the main thread seeks.
TEST(ofSoundPlayerTest, positionReadFromAnotherThreadUnderALock) {
    // Every player call on both threads is made under appMutex. The main thread seeks from 0 to
    // 1560 ms and toggles the pause while the worker reads 40 times, 2 ms apart.
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(Folder::path("sine.wav")));
    std::mutex appMutex;
    player.play();
    int lastRead = -1;
    std::thread worker([&] {
        for (int i = 0; i < 40; ++i) {
            {
                std::lock_guard<std::mutex> lock(appMutex);
                lastRead = player.getPositionMS();
            }
            waitMs(2);
        }
    });
    for (int i = 0; i < 40; ++i) {
        std::lock_guard<std::mutex> lock(appMutex);
        player.setPositionMS(i * 40);
        player.setPaused(i % 2 == 0);
    }
    worker.join();
    EXPECT_GE(lastRead, 0);
}

TEST(ofSoundPlayerTest, shutdownReleasesEveryPlayerAndIsSafeTwice) {
    ofSoundPlayer first, second;
    ASSERT_TRUE(first.loadSound(Folder::path("sine.wav")));
    ASSERT_TRUE(second.loadSound(Folder::path("sine.ogg")));
    first.play();
    second.play();
    // The second call must find nothing left to release. Both players are emptied, and a later
    // load opens the sound system again.
    ofSoundShutdown();
    ofSoundShutdown();
    EXPECT_FALSE(first.isLoaded());
    expectSilentAndEmpty(first);
    expectSilentAndEmpty(second);
    ASSERT_TRUE(first.loadSound(Folder::path("sine.wav"))) << "a later load opens the sound system again";
    first.play();
    EXPECT_TRUE(first.getIsPlaying());
}

TEST(ofSoundPlayerTest, noSoundDeviceTellsOnceAndPlaysOnASilentClock) {
    // Passes when the no-device line appears exactly once: a second search, started just past the
    // first match, must find nothing, even though two players load.
    const auto toldOnce = [](const std::string& err) {
        const std::string line = "quorvane: no sound device; playing silently";
        const size_t first = err.find(line);
        return first != std::string::npos && err.find(line, first + 1) == std::string::npos;
    };
    // The child's exit code is 0 only when every step of silentClockFailures passed.
    EXPECT_EXIT(std::exit(silentClockFailures() == 0 ? 0 : 1), testing::ExitedWithCode(0),
                testing::Truly(toldOnce));
}

// libsndfile leaks the Vorbis header it allocated when it gives up on a broken Ogg
// file (nothing is handed back to close): keep leak-checking builds about our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

int main(int argc, char** argv) {
    // The last argument 0 keeps any driver already set in the environment. The "threadsafe" style
    // reruns this binary for the death test, so the child starts a sound system of its own, and
    // main again builds a folder of its own.
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(new Folder);
    const int result = RUN_ALL_TESTS();
    // Releases the sound system after the last test.
    ofSoundShutdown();
    return result;
}
