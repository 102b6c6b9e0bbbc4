/*
 * Renders named sound clips from arithmetic alone. MakeClip picks a recipe function, which creates
 * a Mixdown of fixed length, adds voices to it and converts the sum to interleaved stereo PCM. A
 * voice is a function of time in seconds that is sampled frame by frame and added to what is
 * already there, so voices may overlap. ToPcm comes last because it fades and limits the finished
 * mix; the music loop also folds its tail back with Wrap just before that. Noise and random
 * choices come from hashes with fixed seeds.
 */
#include "art/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/Noise.h"

namespace pf::art {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// Equal temperament: 12 steps double the frequency, so 69 gives 440 Hz and 81 gives 880 Hz.
float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// A stereo float mix that voices are added into.
class Mixdown {
  public:
    // The extra frame makes up for the truncation of seconds * kRate. Sizing r_ from l_ relies on
    // l_ being declared first.
    explicit Mixdown(float seconds)
        : l_(static_cast<size_t>(seconds * kRate) + 1, 0.0f), r_(l_.size(), 0.0f) {}
    size_t size() const { return l_.size(); }
    void Add(size_t i, float v, float pan) {
        // Frames past the end are dropped, so a voice that outlasts the clip is cut off rather
        // than writing out of bounds.
        if (i >= l_.size()) return;
        // Pan runs from -1 (left only) to 1 (right only). At 0 both sides get the full value; at
        // 0.35 they get 0.65 and 1.35 of it.
        l_[i] += v * (1 - pan);
        r_[i] += v * (1 + pan);
    }
    // Renders `fn(t)` (t in seconds from the voice start) for `dur` seconds from `start`.
    void Voice(float start, float dur, float pan, const std::function<float(float)>& fn) {
        size_t s = static_cast<size_t>(std::max(0.0f, start) * kRate);
        size_t n = static_cast<size_t>(dur * kRate);
        // Calls fn once per frame in rising order of t. Voices that carry a filter or phase from
        // one sample to the next depend on this, so the loop must not skip, repeat or reorder
        // frames.
        for (size_t k = 0; k < n; ++k) Add(s + k, fn(static_cast<float>(k) / kRate), pan);
    }
    // Folds everything past `frames` back onto the start, so a loop's tails ring into its beginning.
    void Wrap(size_t frames) {
        // Reads only frames at or past the loop length and writes only below it, so no tail is
        // added twice. The length must not be zero, and voices added after this call would miss
        // the fold.
        for (size_t i = frames; i < l_.size(); ++i) {
            l_[i % frames] += l_[i];
            r_[i % frames] += r_[i];
        }
        l_.resize(frames);
        r_.resize(frames);
        // Tells ToPcm to skip the fades, which would leave an audible dip at the loop's seam.
        looped_ = true;
    }
    // Effects fade in over a millisecond and out over the last ten, so no clip starts or stops with a click.
    void Fade() {
        // At 44100 Hz these are 44 and 441 frames; the min in each loop guards clips shorter than
        // that.
        const size_t in = kRate / 1000, out = kRate / 100;
        for (size_t i = 0; i < std::min(in, l_.size()); ++i) {
            float k = static_cast<float>(i) / in;
            l_[i] *= k, r_[i] *= k;
        }
        for (size_t i = 0; i < std::min(out, l_.size()); ++i) {
            float k = static_cast<float>(i) / out;
            l_[l_.size() - 1 - i] *= k, r_[r_.size() - 1 - i] *= k;
        }
    }
    // Call it once per mix, since the fade changes the buffers in place. With gain 1.1 a summed
    // level of 1.0 becomes tanh(1.1) * 30000, about 24000, and no level, however high, can pass
    // 30000, so the cast to 16 bits cannot overflow.
    Pcm ToPcm(float gain) {
        if (!looped_) Fade();
        Pcm p;
        p.sampleRate = kRate;
        p.channels = 2;
        p.samples.resize(l_.size() * 2);
        for (size_t i = 0; i < l_.size(); ++i) {
            // A soft limiter keeps peaks below full scale without hard clipping.
            p.samples[2 * i] = static_cast<int16_t>(std::lround(std::tanh(l_[i] * gain) * 30000.0f));
            p.samples[2 * i + 1] = static_cast<int16_t>(std::lround(std::tanh(r_[i] * gain) * 30000.0f));
        }
        return p;
    }

  private:
    std::vector<float> l_, r_;
    bool looped_ = false;
};

// Linear rise to 1 over `attack` seconds, then an exponential fall in which `decay` is the time to
// drop to about 37%, not the total length. Attack must be above zero for the rise to take effect.
float Env(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Deterministic white noise in [-1, 1].
float NoiseAt(float t, uint32_t seed) {
    // Turns the time back into a sample index, so the noise changes at the sample rate. Layers
    // that should not sound alike need different seeds.
    return Hash01(static_cast<int>(t * kRate), 7, seed) * 2 - 1;
}

// A mallet tone: a sine with a few inharmonic partials that die away faster (a marimba or bell).
float Mallet(float t, float hz, float decay, float bright) {
    float v = std::sin(kTau * hz * t) * std::exp(-t / decay);
    v += bright * 0.5f * std::sin(kTau * hz * 3.98f * t) * std::exp(-t / (decay * 0.25f));
    v += bright * 0.25f * std::sin(kTau * hz * 9.1f * t) * std::exp(-t / (decay * 0.1f));
    // Ramps up over the first 1.25 ms, which softens the strike and avoids a click at the start.
    return v * std::min(1.0f, t * 800);
}

// Like Mallet but with partials nearer to whole multiples and slower to die, so it rings longer.
// The third partial starts at a phase of 0.5, hence not at zero; the closing ramp hides that jump.
float Bell(float t, float hz, float decay) {
    float v = std::sin(kTau * hz * t) * std::exp(-t / decay);
    v += 0.45f * std::sin(kTau * hz * 2.01f * t) * std::exp(-t / (decay * 0.6f));
    v += 0.25f * std::sin(kTau * hz * 3.02f * t + 0.5f) * std::exp(-t / (decay * 0.35f));
    v += 0.15f * std::sin(kTau * hz * 5.43f * t) * std::exp(-t / (decay * 0.15f));
    return v * std::min(1.0f, t * 600);
}

// A bright click: a decaying noise tick with a short pitched ping.
void Tick(Mixdown& m, float at, float hz, float amp, uint32_t seed, float pan = 0) {
    float lp = 0;
    m.Voice(at, 0.03f, pan, [=](float t) mutable {
        float n = NoiseAt(t, seed);
        // lp follows the noise as a one-pole low-pass filter, so n - lp below keeps just the
        // bright, high part.
        lp += (n - lp) * 0.55f;
        return amp * ((n - lp) * std::exp(-t / 0.0025f) * 0.9f +
                      std::sin(kTau * hz * t) * std::exp(-t / 0.006f) * 0.6f);
    });
}

void Sparkle(Mixdown& m, float at, int count, float spacing, float amp, uint32_t seed) {
    static const int notes[] = {84, 88, 91, 93, 96, 100};
    for (int i = 0; i < count; ++i) {
        // Hash01 stays below 1, so the index is 0 to 5 and never runs past the table. The notes
        // are all C, E, G or A, so any random order sounds in tune.
        float hz = NoteHz(notes[static_cast<int>(Hash01(i, 1, seed) * 6)]);
        float pan = Hash01(i, 2, seed) * 1.2f - 0.6f;
        m.Voice(at + i * spacing, 0.5f, pan, [=](float t) { return amp * Bell(t, hz, 0.12f); });
    }
}

Pcm Screw() {
    Mixdown m(0.34f);
    // Six ratchet ticks climb from 2300 to 3000 Hz while getting quieter; the last starts at 0.17
    // s, just before the knock at 0.2 s.
    for (int i = 0; i < 6; ++i) Tick(m, i * 0.034f, 2300.0f + i * 140.0f, 0.55f - i * 0.03f, 11 + i, 0.1f);
    // The head seats with a woody knock.
    m.Voice(0.2f, 0.14f, 0, [](float t) {
        float hz = 380.0f * (1 + 0.6f * std::exp(-t / 0.01f));
        return 0.7f * std::sin(kTau * hz * t) * Env(t, 0.001f, 0.03f);
    });
    return m.ToPcm(1.1f);
}

Pcm UnScrew() {
    Mixdown m(0.5f);
    // Here the ticks fall in pitch, from 2600 to 1880 Hz, the reverse of Screw.
    for (int i = 0; i < 5; ++i) Tick(m, i * 0.04f, 2600.0f - i * 180.0f, 0.5f, 21 + i, -0.1f);
    // A pop as it comes free, and a short whoosh.
    m.Voice(0.2f, 0.16f, 0, [](float t) {
        // The phase is the integral of a rising pitch, 300 + 4400 t Hz, so the pop sweeps up to
        // about 1000 Hz by its end at 0.16 s.
        float phase = kTau * (300.0f * t + 2200.0f * t * t);
        return 0.7f * std::sin(phase) * Env(t, 0.002f, 0.04f);
    });
    float lp = 0;
    m.Voice(0.18f, 0.3f, 0, [=](float t) mutable {
        float n = NoiseAt(t, 29);
        // The filter opens as time passes, its coefficient going from 0.05 to 0.17, so the whoosh
        // brightens.
        lp += (n - lp) * (0.05f + 0.4f * t);
        return 0.35f * lp * std::sin(3.14159f * std::min(1.0f, t / 0.3f));
    });
    return m.ToPcm(1.1f);
}

Pcm Undo() {
    Mixdown m(0.42f);
    float phase = 0;
    m.Voice(0, 0.3f, 0, [=](float t) mutable {
        float hz = 880.0f * std::exp(-t * 3.2f);
        // Summing the phase sample by sample keeps the wave continuous while the pitch slides from
        // 880 to about 337 Hz. The step assumes one call per frame at kRate.
        phase += kTau * hz / kRate;
        return 0.45f * std::sin(phase) * Env(t, 0.005f, 0.12f);
    });
    float lp = 0;
    m.Voice(0, 0.32f, 0.2f, [=](float t) mutable {
        float n = NoiseAt(t, 31);
        lp += (n - lp) * 0.08f;
        // Half a sine over the voice's 0.32 s, so the noise swells and returns to zero; change
        // both lengths together.
        return 0.5f * lp * std::sin(3.14159f * t / 0.32f);
    });
    m.Voice(0.16f, 0.25f, -0.1f, [](float t) { return 0.35f * Mallet(t, NoteHz(72), 0.08f, 0.4f); });
    return m.ToPcm(1.2f);
}

Pcm Click() {
    Mixdown m(0.1f);
    m.Voice(0, 0.09f, 0, [](float t) {
        // Starts at 1300 Hz and drops towards 700 within a few hundredths of a second, which is
        // heard as a tap rather than a note.
        float hz = 700.0f + 600.0f * std::exp(-t / 0.008f);
        return 0.7f * std::sin(kTau * hz * t) * Env(t, 0.0008f, 0.018f);
    });
    Tick(m, 0, 3200, 0.3f, 41);
    return m.ToPcm(1.2f);
}

Pcm Win() {
    Mixdown m(2.0f);
    const int arp[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        m.Voice(i * 0.11f, 1.2f, -0.3f + 0.2f * i,
                [hz = NoteHz(arp[i])](float t) { return 0.42f * Mallet(t, hz, 0.35f, 0.6f); });
    // The full chord enters at 0.48 s, after the last arpeggio note at 0.33 s, and all five bells
    // share the centre at a lower level because they add up.
    for (int n : {72, 76, 79, 84, 88})
        m.Voice(0.48f, 1.5f, 0, [hz = NoteHz(n)](float t) { return 0.2f * Bell(t, hz, 0.6f); });
    Sparkle(m, 0.5f, 8, 0.07f, 0.12f, 51);
    return m.ToPcm(1.0f);
}

Pcm PartWin() {
    Mixdown m(1.0f);
    m.Voice(0, 0.8f, -0.2f, [](float t) { return 0.45f * Mallet(t, NoteHz(79), 0.3f, 0.6f); });
    m.Voice(0.13f, 0.85f, 0.2f, [](float t) { return 0.45f * Mallet(t, NoteHz(84), 0.35f, 0.6f); });
    Sparkle(m, 0.2f, 4, 0.06f, 0.1f, 61);
    return m.ToPcm(1.0f);
}

Pcm Fail() {
    Mixdown m(1.6f);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        // Four notes fall a semitone at a time; the last is held for 0.75 s and wavers.
        float start = i * 0.26f, dur = i == 3 ? 0.75f : 0.26f;
        float hz = NoteHz(notes[i]);
        float lp = 0;
        m.Voice(start, dur, 0, [=](float t) mutable {
            float vib = i == 3 ? 1 + 0.012f * std::sin(kTau * 6 * t) : 1;
            // ph is the position within one cycle, from 0 to 1; the triangle and the square below
            // are both derived from it, so they stay in step.
            float ph = std::fmod(hz * vib * t, 1.0f);
            float tri = 4 * std::fabs(ph - 0.5f) - 1;
            float sq = ph < 0.5f ? 1.0f : -1.0f;
            float raw = tri * 0.7f + sq * 0.3f;
            // The filter opens towards the middle of the note, from 0.04 to 0.24, and closes
            // again, giving a muted "wah" shape.
            float wah = 0.04f + 0.2f * std::sin(3.14159f * std::min(1.0f, t / dur));
            lp += (raw - lp) * wah;
            // Fades in over 20 ms and out over 50 ms, so joined notes do not click.
            float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (dur - t) / 0.05f);
            return 0.55f * lp * env;
        });
    }
    return m.ToPcm(1.1f);
}

Pcm RewardCollect() {
    Mixdown m(0.7f);
    m.Voice(0, 0.1f, -0.1f, [](float t) { return 0.4f * Bell(t, NoteHz(83), 0.08f); });
    m.Voice(0.08f, 0.6f, 0.1f, [](float t) { return 0.45f * Bell(t, NoteHz(88), 0.22f); });
    Sparkle(m, 0.12f, 4, 0.05f, 0.1f, 71);
    return m.ToPcm(1.0f);
}

Pcm RewardExchange() {
    Mixdown m(1.1f);
    const int notes[] = {79, 81, 84, 86, 88, 91};
    for (int i = 0; i < 6; ++i) {
        float pan = (i % 2 ? 0.3f : -0.3f);
        m.Voice(i * 0.07f, 0.5f, pan,
                [hz = NoteHz(notes[i])](float t) { return 0.32f * Bell(t, hz, 0.15f); });
        // Seeds 80 to 85 give each tick its own noise, and the shared pan places it with its bell.
        Tick(m, i * 0.07f, 4000, 0.15f, 80 + i, pan);
    }
    m.Voice(0.45f, 0.65f, 0, [](float t) { return 0.3f * Bell(t, NoteHz(96), 0.3f); });
    return m.ToPcm(1.0f);
}

// A gentle loop in F major at 100 beats a minute: F, Dm, Bb, C twice; mallet melody over a soft pad,
// plucked bass, a light kick and a shaker.
Pcm Music() {
    const float beat = 0.6f;
    const int bars = 8;
    const float length = bars * 4 * beat;
    // The two spare seconds hold notes that ring past the loop point: the last pad runs to 19.6 s
    // in a 19.2 s loop.
    Mixdown m(length + 2.0f);
    const int chords[4][3] = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}};
    const int roots[4] = {41, 38, 34, 36};
    for (int bar = 0; bar < bars; ++bar) {
        float t0 = bar * 4 * beat;
        const int* ch = chords[bar % 4];
        for (int k = 0; k < 3; ++k) {
            float hz = NoteHz(ch[k] - 12);
            m.Voice(t0, 4 * beat + 0.4f, (k - 1) * 0.35f, [=](float t) {
                // Each pad outlasts its bar by 0.4 s and fades out while the next fades in, so
                // chords blend. The fade reaches zero exactly at the voice's end, so its length
                // must match the duration passed above.
                float env = std::min(1.0f, t / 0.35f) * std::min(1.0f, (4 * beat + 0.4f - t) / 0.45f);
                // The upper partials are slightly off 2 and 3 times the pitch, so they drift
                // against the fundamental and keep the pad moving.
                float v = std::sin(kTau * hz * t) + 0.5f * std::sin(kTau * hz * 1.003f * 2 * t) +
                          0.18f * std::sin(kTau * hz * 0.997f * 3 * t);
                return 0.055f * v * env;
            });
        }
        for (int b : {0, 2}) {
            float hz = NoteHz(roots[bar % 4]);
            m.Voice(t0 + b * beat, 1.1f, 0, [=](float t) {
                return 0.32f *
                       (std::sin(kTau * hz * t) + 0.3f * std::sin(kTau * hz * 2 * t) * std::exp(-t / 0.1f)) *
                       Env(t, 0.004f, 0.35f);
            });
            // The kick shares beats 0 and 2 with the bass; its pitch drops from 145 towards 55 Hz.
            m.Voice(t0 + b * beat, 0.25f, 0, [](float t) {
                float hz = 55.0f + 90.0f * std::exp(-t / 0.03f);
                return 0.35f * std::sin(kTau * hz * t) * Env(t, 0.002f, 0.08f);
            });
        }
        for (int e = 0; e < 8; ++e) {
            float amp = (e % 2) ? 0.05f : 0.08f;
            float hp = 0;
            m.Voice(t0 + e * beat / 2, 0.06f, 0.25f, [=](float t) mutable {
                // Each of the 64 hits has its own seed, 300 to 363, so no two use the same noise.
                float n = NoiseAt(t, 300 + bar * 8 + e);
                // Subtracting the running average hp leaves the hiss, the opposite of the low-pass
                // voices.
                float out = n - hp;
                hp += (n - hp) * 0.35f;
                return amp * out * Env(t, 0.002f, 0.018f);
            });
        }
    }
    // Melody in sixteenth-note slots (0 rests), one line per bar, four lines.
    const int melody[4][16] = {
        {77, 0, 81, 0, 84, 0, 81, 79, 77, 0, 74, 0, 77, 0, 0, 0},
        {74, 0, 77, 0, 81, 0, 79, 77, 74, 0, 72, 0, 74, 0, 0, 0},
        {70, 0, 74, 0, 77, 0, 79, 77, 74, 0, 77, 0, 79, 0, 81, 0},
        {79, 0, 76, 0, 72, 0, 74, 76, 79, 0, 0, 84, 81, 0, 0, 0},
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int* line = melody[bar % 4];
        for (int i = 0; i < 16; ++i) {
            if (!line[i]) continue;
            // The last bar lifts its second half by an octave before the loop starts again.
            int note = line[i] + ((bar == 7 && i >= 8) ? 12 : 0);
            float at = bar * 4 * beat + i * (beat / 4);
            float hz = NoteHz(note);
            float pan = (i % 4 == 0) ? 0.15f : -0.2f;
            m.Voice(at, 0.9f, pan, [=](float t) { return 0.2f * Mallet(t, hz, 0.28f, 0.5f); });
        }
    }
    // Must follow all the voices above and come before ToPcm, so that every tail is folded in.
    m.Wrap(static_cast<size_t>(length * kRate));
    return m.ToPcm(1.3f);
}

}  // namespace

// The list lives as long as the program, so the reference stays valid. A name added here also
// needs a branch in MakeClip, or IsKnownClip accepts it while MakeClip returns an empty clip.
const std::vector<std::string>& EffectClipNames() {
    static const std::vector<std::string> names = {"winClip",   "partWinClip",   "failClip",
                                                   "screwClip", "unScrewClip",   "undoClip",
                                                   "clickClip", "rewardCollect", "rewardExchange"};
    return names;
}

bool IsKnownClip(const std::string& name) {
    // The music loop is not in the effect list, so it is checked separately.
    if (name == kMusicClip) return true;
    const auto& n = EffectClipNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// Nothing is cached: each call synthesises the clip again, and the music, at over 19 s with many
// voices, costs the most.
Pcm MakeClip(const std::string& name) {
    if (name == "winClip") return Win();
    if (name == "partWinClip") return PartWin();
    if (name == "failClip") return Fail();
    if (name == "screwClip") return Screw();
    if (name == "unScrewClip") return UnScrew();
    if (name == "undoClip") return Undo();
    if (name == "clickClip") return Click();
    if (name == "rewardCollect") return RewardCollect();
    if (name == "rewardExchange") return RewardExchange();
    if (name == kMusicClip) return Music();
    return {};
}

}  // namespace pf::art
