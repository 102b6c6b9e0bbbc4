// Audio through SDL's audio callback and the mixer of platform/audio: the effect clips of a clip source
// play as overlapping one-shots on 32 voices and the music on a voice of its own, looped or once. Every
// clip and music change is also reported to the trace, as the recording backend does. When no audio
// device opens (a machine without sound, CI) the game runs silently and the log says so once. The clips
// are made on worker threads once the device is open (effects and music apart); a play that comes before
// they are ready waits for them. Main thread only otherwise; SDL's audio subsystem is opened and closed by
// this object. The clips are made through pf::Background(): without threads, on the main thread a clip at a
// time between frames.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/ClipSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Background.h"
#include "platform/core/Trace.h"

namespace pf {

struct AudioOptions {
    int sampleRate = 44100;
    int bufferFrames = 1024;
    float effectsVolume = 0.9f;  // 0..1
    float musicVolume = 0.45f;   // 0..1
    // Leave the device to Open(): a window opens it after its first frame, which need not wait for it.
    bool openLater = false;
};

class SdlAudio : public IAudio {
  public:
    // `trace` is the services' trace pointer, followed if it is replaced later.
    // `clips` must outlive this object (the workers read it).
    SdlAudio(Trace*& trace, const ClipSource& clips, AudioOptions options = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOneShot(const std::string& clip) override;
    void PlayMusic(const std::string& clip, bool loop) override;
    void StopMusic() override;
    bool musicPlaying() const override;

    // Looks for the device and starts making the clips (once; the constructor does it unless openLater).
    // What was played before is traced only; music asked for before starts now.
    void Open();
    // Whether a device opened (false: silent, everything is still traced).
    bool deviceOpen() const { return open_; }
    // One-shots actually started on a mixer voice.
    int played() const { return played_; }

  private:
    using Clips = std::map<std::string, Mixer::Clip>;
    // SDL's audio thread: fills the device's buffer from the mixer.
    static void Fill(void* self, uint8_t* stream, int bytes);
    void EnsureEffects();
    void EnsureMusic();
    // Drops the clips not in the device's format (their conversion failed), with a log line each.
    void Check(Clips& clips, const char* what);
    // Plays wanted_ (when a device is open) from the start.
    void StartMusic();
    bool Known(const std::string& clip) const;
    void Unknown(const std::string& clip);

    Trace*& trace_;
    AudioOptions options_;
    std::vector<std::string> effectNames_, musicNames_;
    const ClipSource& clips_;
    bool tried_ = false;
    bool open_ = false;
    bool sdlAudio_ = false;
    bool playing_ = false;
    bool looping_ = false;
    bool musicOnVoice_ = false;  // the mixer plays wanted_
    int played_ = 0;
    uint32_t device_ = 0;
    Pending<Clips> pendingEffects_;
    // The music is made after the first second (nothing heard then needs it), or at once when asked for.
    Pending<Clips> pendingMusic_;
    // Read by the audio thread under the device's lock; the clips stay until the device is closed.
    Mixer mixer_;
    Clips effects_, music_;
    std::string wanted_;  // the music last asked for
    std::unordered_set<std::string> unknown_;
};

}  // namespace pf
