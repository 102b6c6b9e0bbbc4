#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

using Wavs = std::map<std::string, std::vector<uint8_t>>;

Wavs Synthesise(const ClipSource& clips, const std::vector<std::string>& names) {
    Wavs out;
    for (const std::string& name : names) out[name] = ToWav(clips.Make(name));
    return out;
}
}  // namespace

SdlAudio::SdlAudio(Trace*& trace, const ClipSource& clips, AudioOptions options)
    : trace_(trace),
      options_(options),
      effectNames_(clips.EffectClips()),
      musicNames_(clips.MusicClips()),
      clips_(clips) {
    if (!options_.openLater) Open();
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
        if (Mix_OpenAudio(options_.sampleRate, MIX_DEFAULT_FORMAT, 2, options_.bufferFrames) != 0) {
            why = Mix_GetError();
        } else {
            open_ = true;
            // Enough channels that overlapping effects are not dropped.
            Mix_AllocateChannels(32);
            Mix_Volume(-1, static_cast<int>(std::lround(options_.effectsVolume * MIX_MAX_VOLUME)));
            Mix_VolumeMusic(static_cast<int>(std::lround(options_.musicVolume * MIX_MAX_VOLUME)));
        }
    }
    std::string held = hold.Release();
    // With a device, whatever the libraries said is passed on; without one, the line below says it all.
    if (open_ && !held.empty()) std::fputs(held.c_str(), stderr);
    if (!open_) {
        Log::Warning("Audio: no audio device could be opened (" + why + "); the game runs silently");
        return;
    }
    // The short effects and the long music loop are made on two workers, so the first effect never
    // waits for the music. The music waits out the first second, so it does not compete with the first
    // frames for the processor; playing it earlier starts it at once.
    pendingEffects_ = RunInBackground([&clips, names = effectNames_] { return Synthesise(clips, names); });
    pendingMusic_ = RunInBackground([gate = musicGate_, &clips, names = musicNames_] {
        {
            std::unique_lock lock(gate->m);
            gate->cv.wait_for(lock, std::chrono::seconds(1), [&] { return gate->go; });
            if (gate->cancelled) return Wavs();
        }
        return Synthesise(clips, names);
    });
    if (playing_) StartMusic();
}

void SdlAudio::OpenMusicGate(bool cancel) {
    {
        std::lock_guard lock(musicGate_->m);
        musicGate_->go = true;
        musicGate_->cancelled = cancel;
    }
    musicGate_->cv.notify_all();
}

SdlAudio::~SdlAudio() {
    OpenMusicGate(true);  // a run that ends in its first second does not make the music first
    if (pendingEffects_.valid()) pendingEffects_.wait();
    if (pendingMusic_.valid()) pendingMusic_.wait();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::EnsureEffects() {
    if (!pendingEffects_.valid()) return;
    for (auto& [name, bytes] : pendingEffects_.get()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The chunk keeps its own copy of the samples.
        if (Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1))
            chunks_[name] = c;
        else
            Log::Error("Audio: cannot load clip " + name + ": " + Mix_GetError());
    }
}

void SdlAudio::EnsureMusic() {
    if (!pendingMusic_.valid()) return;
    OpenMusicGate(false);
    musicWavs_ = pendingMusic_.get();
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
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return Unknown(clip);
    if (Mix_PlayChannel(-1, it->second, 0) >= 0) ++played_;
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
    const std::string& clip = wanted_;
    const bool loop = looping_;
    EnsureMusic();
    if (clip != musicName_) {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        auto wav = musicWavs_.find(clip);
        if (wav == musicWavs_.end()) return Unknown(clip);
        // The stream reads from these bytes while it plays: they live as long as this object.
        SDL_RWops* rw = SDL_RWFromConstMem(wav->second.data(), static_cast<int>(wav->second.size()));
        music_ = Mix_LoadMUS_RW(rw, 1);
        if (!music_) {
            Log::Error("Audio: cannot load music " + clip + ": " + Mix_GetError());
            return;
        }
        musicName_ = clip;
    }
    // Always from the start of the clip.
    Mix_HaltMusic();
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        Log::Error(std::string("Audio: cannot play music: ") + Mix_GetError());
}

void SdlAudio::StopMusic() {
    if (playing_ && trace_) trace_->Emit("music", {{"playing", false}});
    playing_ = false;
    if (open_) Mix_HaltMusic();
}

bool SdlAudio::musicPlaying() const {
    if (!playing_) return false;
    // A clip played once has stopped by itself when the stream is done.
    if (open_ && !looping_ && music_) return Mix_PlayingMusic() != 0;
    return true;
}

}  // namespace pf
