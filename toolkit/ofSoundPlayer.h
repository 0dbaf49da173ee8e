// The recording player: decodes a whole file and plays it through the sound
// system, which opens on the first load. With no sound device it prints one message
// and plays silently: a clock over the decoded length stands in for the sound, so
// play, pause, seeks, positions and the end behave as they do with a device.
// Must not include any OpenAL, sndfile or GL header.
#pragma once

#include <chrono>
#include <string>

class ofSoundPlayer {
public:
    ofSoundPlayer();
    ~ofSoundPlayer();
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    // Resolves fileName with ofToDataPath and drops the recording held before. Always
    // decodes the whole file (stream is accepted and ignored). On failure logs an
    // error and holds no recording.
    bool loadSound(const std::string& fileName, bool stream = false);
    void unloadSound();
    bool isLoaded() const;

    // From the beginning; when paused it stays paused at the beginning.
    void play();
    void stop();
    // The paused state belongs to the player, not the recording: it survives loads.
    void setPaused(bool paused);
    void setLoop(bool loop);
    void setVolume(float volume);

    // Seeks clamp to [0, length); they act only while playing or paused.
    void setPosition(float fraction);
    void setPositionMS(int ms);

    // Both 0 when not playing: not loaded, stopped, or played to the end.
    float getPosition() const;
    int getPositionMS() const;
    // True while playing or paused.
    bool getIsPlaying() const;
    bool getIsPaused() const;

private:
    friend void ofSoundShutdown();
    bool isSourceActive() const;
    long long playingFrame() const;  // -1 when not playing
    void seekFrame(long long frame);
    void releaseSource();

    // Silent playing: a loaded recording without a source (no sound device).
    bool isSilent() const;
    // The silent clock's frame now; -1 when stopped or played to the end.
    double clockFrame(std::chrono::steady_clock::time_point now) const;
    // Restarts the silent clock from its frame now; one played to the end stops.
    void settleClock();

    struct SilentClock {
        bool active = false;   // playing or paused
        bool running = false;  // playing and not paused
        double startFrame = 0;
        std::chrono::steady_clock::time_point startTime;
    } clock;

    unsigned int source = 0;
    unsigned int buffer = 0;
    long long frames = 0;
    int sampleRate = 0;
    bool loaded = false;
    bool paused = false;
    bool loop = false;
    float volume = 1.0f;
};

// Per-frame sound-system update: the mixer runs on its own thread, so nothing to do.
void ofSoundUpdate();
// Releases every player's recording and closes the sound system; safe to call twice.
// A later load opens it again.
void ofSoundShutdown();
