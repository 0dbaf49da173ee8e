// The recording player on OpenAL Soft: one buffer holding the whole decoded
// recording and one source per player. The context is made current process-wide,
// so the worker thread may read positions too. Without a device, a steady clock over
// the decoded length takes the source's place.
// GL and GTK headers do not belong here.
#include "ofSoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "ofLog.h"
#include "ofSoundFile.h"
#include "ofUtils.h"

namespace {

// Shared by every player: the set of registered players and the one device and context, opened at
// most once until ofSoundShutdown; the mutex guards all of it.
struct SoundSystem {
    std::mutex mutex;
    std::set<ofSoundPlayer*> players;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool opened = false;
    bool silent = false;
    bool toldSilent = false;
};

// Never destroyed: players that are static objects of other files may outlive it otherwise.
SoundSystem& soundSystem() {
    static SoundSystem* system = new SoundSystem;
    return *system;
}

void closeDevice(SoundSystem& s) {
    if (s.context) {
        // The context is made non-current before it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
}

// True when a context is current; false when the system plays silently.
bool openSoundSystem() {
    SoundSystem& s = soundSystem();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The first attempt's result is cached, so a missing device is tried once until
    // ofSoundShutdown clears opened; toldSilent is never cleared, so the notice prints at most
    // once per process.
    if (s.opened) return !s.silent;
    s.opened = true;
    s.device = alcOpenDevice(nullptr);
    if (s.device) s.context = alcCreateContext(s.device, nullptr);
    // A device that gives no usable context is closed again, so silent mode holds no half-open
    // device.
    if (s.context && alcMakeContextCurrent(s.context)) {
        s.silent = false;
        return true;
    }
    closeDevice(s);
    s.silent = true;
    if (!s.toldSilent) {
        std::fprintf(stderr, "quorvane: no sound device; playing silently\n");
        std::fflush(stderr);
        s.toldSilent = true;
    }
    return false;
}

}  // namespace

ofSoundPlayer::ofSoundPlayer() {
    SoundSystem& s = soundSystem();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Registration lets ofSoundShutdown unload each live player before it closes the device.
    s.players.insert(this);
}

ofSoundPlayer::~ofSoundPlayer() {
    SoundSystem& s = soundSystem();
    std::lock_guard<std::mutex> lock(s.mutex);
    releaseSource();
    s.players.erase(this);
}

bool ofSoundPlayer::loadSound(const std::string& fileName, bool) {
    unloadSound();
    const std::string path = ofToDataPath(fileName);
    ofSoundPcm pcm;
    std::string why;
    if (!ofDecodeSoundFile(path, pcm, why)) {
        ofLogError("ofSoundPlayer") << "could not load \"" << path << "\": " << why;
        return false;
    }
    // Length and rate are kept even without a device, so the steady clock can stand in for the
    // source.
    frames = pcm.frames;
    sampleRate = pcm.sampleRate;
    loaded = true;
    // Silent mode: loaded is true while source stays 0, exactly the pair isSilent() tests.
    if (!openSoundSystem()) return true;

    // Clears any pending error, so the check below reports only these calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Loop and volume chosen before loading carry over to the new source.
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, volume);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        ofLogError("ofSoundPlayer") << "could not load \"" << path << "\": " << alGetString(error);
        // On any AL error the partly built source and buffer are released and the player left
        // unloaded.
        unloadSound();
        return false;
    }
    return true;
}

// A source must be stopped and let go of its buffer before the buffer can be deleted.
void ofSoundPlayer::releaseSource() {
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        source = 0;
    }
    if (buffer) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

void ofSoundPlayer::unloadSound() {
    releaseSource();
    clock = SilentClock();
    loaded = false;
    frames = 0;
    sampleRate = 0;
}

bool ofSoundPlayer::isLoaded() const { return loaded; }

// alSourcePlay on a paused source would resume it: rewind first.
void ofSoundPlayer::play() {
    // Silent play starts the clock at frame 0; when paused, the clock is active but not running,
    // like a source paused at its start.
    if (isSilent()) {
        clock.active = true;
        clock.running = !paused;
        clock.startFrame = 0;
        clock.startTime = std::chrono::steady_clock::now();
        return;
    }
    if (!source) return;
    alSourceRewind(source);
    alSourcePlay(source);
    // Paused before play: the source starts and is paused at once at offset 0, so it counts as
    // playing and unpausing starts from the beginning.
    if (paused) {
        alSourcePause(source);
        alSourcei(source, AL_SAMPLE_OFFSET, 0);
    }
}

void ofSoundPlayer::stop() {
    if (source) alSourceStop(source);
    // With a source, the stopped state reads as AL_STOPPED, which isSourceActive counts as not
    // playing.
    clock.active = false;
}

void ofSoundPlayer::setPaused(bool paused_) {
    paused = paused_;
    if (isSilent()) {
        // settleClock first folds the elapsed time into startFrame, so pausing freezes the
        // position and resuming continues from it.
        settleClock();
        clock.running = clock.active && !paused;
        return;
    }
    if (!source) return;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // Only these two transitions act: unpausing never starts a stopped or initial source.
    if (paused && state == AL_PLAYING) alSourcePause(source);
    if (!paused && state == AL_PAUSED) alSourcePlay(source);
}

void ofSoundPlayer::setLoop(bool loop_) {
    if (isSilent()) settleClock();  // a recording played to its end stays ended
    loop = loop_;
    if (source) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void ofSoundPlayer::setVolume(float volume_) {
    // NaN and negatives become 0; there is no upper limit beyond FLT_MAX, which is where infinity
    // ends up.
    volume = std::isnan(volume_) ? 0.0f : std::clamp(volume_, 0.0f, FLT_MAX);
    if (source) alSourcef(source, AL_GAIN, volume);
}

void ofSoundPlayer::setPosition(float fraction) {
    if (frames <= 0) return;
    // Example: 0.5 of 44100 frames targets 22050; 1.0 clamps to 44099, so the seek stays inside
    // the recording.
    const double target = std::isnan(fraction) ? 0.0 : static_cast<double>(fraction) * frames;
    seekFrame(static_cast<long long>(std::clamp(target, 0.0, static_cast<double>(frames - 1))));
}

void ofSoundPlayer::setPositionMS(int ms) {
    if (frames <= 0) return;
    // Example: 1500 ms at 48000 Hz gives 72000; the product is taken in long long, so a large ms
    // cannot overflow an int.
    const long long frame = static_cast<long long>(ms) * sampleRate / 1000;
    seekFrame(std::clamp(frame, 0LL, frames - 1));
}

// frame lies in [0, frames). A stopped recording has nothing to move.
void ofSoundPlayer::seekFrame(long long frame) {
    if (source) {
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        return;
    }
    if (!isSilent()) return;
    settleClock();
    // An ended or stopped clock stays inactive; an active one counts on from the new frame, since
    // settleClock has just set startTime to now.
    if (clock.active) clock.startFrame = static_cast<double>(frame);
}

bool ofSoundPlayer::isSilent() const { return loaded && !source; }

// Example: 44100 frames at 44100 Hz, running for 2.5 s, reaches 110250; with loop that gives
// 110250 fmod 44100 = 22050, without loop -1.
double ofSoundPlayer::clockFrame(std::chrono::steady_clock::time_point now) const {
    if (!clock.active) return -1;
    double frame = clock.startFrame;
    if (clock.running) frame += std::chrono::duration<double>(now - clock.startTime).count() * sampleRate;
    const double length = static_cast<double>(frames);
    if (frame < length) return frame;
    return loop && length > 0 ? std::fmod(frame, length) : -1;
}

void ofSoundPlayer::settleClock() {
    const auto now = std::chrono::steady_clock::now();
    const double frame = clockFrame(now);
    // A clock past the end without loop becomes inactive here, which is why setLoop settles the
    // clock before changing loop.
    clock.active = frame >= 0;
    clock.running = clock.active && clock.running;
    clock.startFrame = clock.active ? frame : 0;
    clock.startTime = now;
}

bool ofSoundPlayer::isSourceActive() const {
    if (!source) return false;
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // AL_INITIAL and AL_STOPPED, the state after a non-looping recording ends, both count as not
    // playing.
    return state == AL_PLAYING || state == AL_PAUSED;
}

long long ofSoundPlayer::playingFrame() const {
    if (isSilent()) {
        const double frame = clockFrame(std::chrono::steady_clock::now());
        return frame < 0 ? -1 : static_cast<long long>(frame);
    }
    if (!isSourceActive()) return -1;
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return std::clamp<long long>(offset, 0, frames);
}

float ofSoundPlayer::getPosition() const {
    const long long frame = playingFrame();
    if (frame < 0 || frames <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frame) / static_cast<double>(frames));
}

int ofSoundPlayer::getPositionMS() const {
    const long long frame = playingFrame();
    if (frame < 0 || sampleRate <= 0) return 0;
    // Example: frame 66150 at 44100 Hz gives 1500 ms; the result is capped at INT_MAX.
    return static_cast<int>(std::min<long long>(frame * 1000 / sampleRate, INT_MAX));
}

bool ofSoundPlayer::getIsPlaying() const { return playingFrame() >= 0; }

bool ofSoundPlayer::getIsPaused() const { return paused; }

// The whole recording sits in one buffer, so nothing needs refilling each frame.
void ofSoundUpdate() {}

void ofSoundShutdown() {
    SoundSystem& s = soundSystem();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Every player is unloaded while the context is still current, so their sources and buffers
    // are deleted before closeDevice destroys it.
    for (ofSoundPlayer* player : s.players) player->unloadSound();
    closeDevice(s);
    // Cleared so the next loadSound tries the device again.
    s.opened = false;
    s.silent = false;
}
