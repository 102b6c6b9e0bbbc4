#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#if defined(__unix__) && !defined(__ANDROID__)
#include <unistd.h>
#define PF_CAPTURE_STDERR 1
#endif

#include "platform/audio/Pcm.h"
#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace pf {

namespace {
// Holds back what the process writes to standard error while the device is looked for: on a machine with
// no sound card the ALSA library prints a page of its own errors there before SDL gives up. Release()
// restores standard error and returns the held text.
class StderrHold {
  public:
    StderrHold() {
#ifdef PF_CAPTURE_STDERR
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (!file_) return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
            if (saved_ >= 0) close(saved_);
            saved_ = -1;
            std::fclose(file_);
            file_ = nullptr;
        }
#endif
    }
    ~StderrHold() {
        Release();
    }
    StderrHold(const StderrHold&) = delete;
    StderrHold& operator=(const StderrHold&) = delete;

    std::string Release() {
        std::string text;
#ifdef PF_CAPTURE_STDERR
        if (!file_) return text;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::rewind(file_);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, n);
        std::fclose(file_);
        file_ = nullptr;
#endif
        return text;
    }

  private:
#ifdef PF_CAPTURE_STDERR
    std::FILE* file_ = nullptr;
    int saved_ = -1;
#endif
};

// Converts a clip to the device's format (16-bit stereo at `rate`). A clip whose conversion fails stays
// as it was (and is dropped when it reaches the main thread).
void ToDeviceFormat(Pcm& pcm, int rate) {
    if ((pcm.channels == 2 && pcm.sampleRate == rate) || pcm.samples.empty()) return;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(pcm.channels),
                                                 pcm.sampleRate, AUDIO_S16SYS, 2, rate);
    if (!stream) return;
    const int bytes = static_cast<int>(pcm.samples.size() * sizeof(int16_t));
    if (SDL_AudioStreamPut(stream, pcm.samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        std::vector<int16_t> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got =
            SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
        if (got >= 0) {
            out.resize(static_cast<size_t>(got) / sizeof(int16_t));
            pcm = Pcm{rate, 2, std::move(out)};
        }
    }
    SDL_FreeAudioStream(stream);
}

// Makes the clips `names` beside the frames, a clip per slice, starting after `delaySeconds`.
Pending<std::map<std::string, Mixer::Clip>> Synthesise(const ClipSource& clips,
                                                       std::vector<std::string> names, int rate,
                                                       double delaySeconds) {
    using Clips = std::map<std::string, Mixer::Clip>;
    struct Work {
        std::vector<std::string> names;
        size_t next = 0;
        Clips out;
    };
    auto work = std::make_shared<Work>();
    work->names = std::move(names);
    return RunInSlices<Clips>(
        [work, &clips, rate] {
            if (work->next < work->names.size()) {
                const std::string& name = work->names[work->next++];
                Pcm pcm = clips.Make(name);
                ToDeviceFormat(pcm, rate);
                work->out[name] = std::make_shared<const Pcm>(std::move(pcm));
            }
            return work->next == work->names.size();
        },
        [work] { return std::move(work->out); }, delaySeconds);
}

// Holds the device's lock (the audio thread does not run the mixer meanwhile).
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};
}  // namespace

SdlAudio::SdlAudio(Trace*& trace, const ClipSource& clips, AudioOptions options)
    : trace_(trace),
      options_(options),
      effectNames_(clips.EffectClips()),
      musicNames_(clips.MusicClips()),
      clips_(clips) {
    mixer_.SetVolumes(options_.effectsVolume, options_.musicVolume);
    if (!options_.openLater) Open();
}

void SdlAudio::Fill(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                             static_cast<size_t>(bytes) / 4);
}

void SdlAudio::Open() {
    if (tried_) return;
    tried_ = true;
    const ClipSource& clips = clips_;
    std::string why;
    StderrHold hold;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        sdlAudio_ = true;
        SDL_AudioSpec want{};
        want.freq = options_.sampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(options_.bufferFrames);
        want.callback = &SdlAudio::Fill;
        want.userdata = this;
        // No changes allowed: where the hardware differs, SDL converts the mixer's output to it.
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            why = SDL_GetError();
        } else {
            open_ = true;
            SDL_PauseAudioDevice(device_, 0);
        }
    }
    std::string held = hold.Release();
    // With a device, whatever the libraries said is passed on; without one, the line below says it all.
    if (open_ && !held.empty()) std::fputs(held.c_str(), stderr);
    if (!open_) {
        Log::Warning("Audio: no audio device could be opened (" + why + "); the game runs silently");
        return;
    }
    // The short effects and the long music loop are made as two jobs (two workers, or a clip at a time
    // between frames without threads), so the first effect never waits for the music. The music waits out the
    // first second, so it does not compete with the first frames for the processor; playing it earlier starts
    // it at once.
    const int rate = options_.sampleRate;
    pendingEffects_ = Synthesise(clips, effectNames_, rate, 0);
    pendingMusic_ = Synthesise(clips, musicNames_, rate, 1.0);
    if (playing_) StartMusic();
}

SdlAudio::~SdlAudio() {
    // Clips not made yet are not made now: a run that ends in its first second does not make the music.
    pendingMusic_.reset();
    pendingEffects_.reset();
    // The audio thread has stopped once the device is closed; the clips go after.
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Check(Clips& clips, const char* what) {
    for (auto it = clips.begin(); it != clips.end();) {
        const Pcm& pcm = *it->second;
        if (pcm.channels == 2 && pcm.sampleRate == options_.sampleRate) {
            ++it;
            continue;
        }
        Log::Error(std::string("Audio: cannot load ") + what + " " + it->first + ": no conversion from " +
                   std::to_string(pcm.channels) + " channels at " + std::to_string(pcm.sampleRate) + " Hz");
        it = clips.erase(it);
    }
}

void SdlAudio::EnsureEffects() {
    if (!pendingEffects_.valid()) return;
    effects_ = pendingEffects_.get();
    Check(effects_, "clip");
}

void SdlAudio::EnsureMusic() {
    if (!pendingMusic_.valid()) return;
    music_ = pendingMusic_.get();
    Check(music_, "music");
}

bool SdlAudio::Known(const std::string& clip) const {
    auto in = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), clip) != names.end();
    };
    return in(effectNames_) || in(musicNames_);
}

void SdlAudio::Unknown(const std::string& clip) {
    if (unknown_.insert(clip).second) Log::Warning("Audio: unknown clip \"" + clip + "\"");
}

void SdlAudio::PlayOneShot(const std::string& clip) {
    if (trace_) trace_->Emit("sound", {{"clip", clip}});
    if (!Known(clip)) return Unknown(clip);
    if (!open_) return;
    EnsureEffects();
    auto it = effects_.find(clip);
    if (it == effects_.end()) return Unknown(clip);
    DeviceLock lock(device_);
    if (mixer_.PlayEffect(it->second)) ++played_;
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
    playing_ = true;
    looping_ = loop;
    wanted_ = clip;
    if (trace_) trace_->Emit("music", {{"clip", clip}, {"loop", loop}, {"playing", true}});
    if (!Known(clip)) return Unknown(clip);
    StartMusic();
}

void SdlAudio::StartMusic() {
    if (!open_ || !Known(wanted_)) return;
    EnsureMusic();
    auto it = music_.find(wanted_);
    {
        DeviceLock lock(device_);
        // Always from the start of the clip.
        musicOnVoice_ = it != music_.end() && mixer_.PlayMusic(it->second, looping_);
        if (!musicOnVoice_) mixer_.StopMusic();
    }
    if (it == music_.end()) Unknown(wanted_);
}

void SdlAudio::StopMusic() {
    if (playing_ && trace_) trace_->Emit("music", {{"playing", false}});
    playing_ = false;
    if (open_) {
        DeviceLock lock(device_);
        mixer_.StopMusic();
    }
}

bool SdlAudio::musicPlaying() const {
    if (!playing_) return false;
    // A clip played once has stopped by itself when the mixer has played it to its end.
    if (open_ && !looping_ && musicOnVoice_) return !mixer_.musicFinished();
    return true;
}

}  // namespace pf
