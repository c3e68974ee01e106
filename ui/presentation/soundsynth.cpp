/*
 * Computes each sound from formulas and returns it as the bytes of a WAV file. synthesizeSound has
 * make() pick the recipe for the id; the recipe opens a Track of fixed length and lets instruments
 * add notes into it. The finished track is scaled to a set peak, faded at both ends and written as
 * 16-bit samples. Amplitudes in a recipe therefore only set the balance within that sound. Noise
 * starts from fixed seeds, so a sound comes out the same on every run.
 */
#include "ui/presentation/soundsynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSoundRate;

// A mono track of floating-point samples that instruments add into.
struct Track {
    // Adding a half rounds to the nearest sample; plain truncation could lose one when the product
    // falls just short of a whole number.
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * kRate + 0.5), 0.0f) {}
    std::vector<float> s;
    size_t at(double t) const { return static_cast<size_t>(std::max(0.0, t) * kRate); }
    // Notes are mixed by adding, and whatever runs past the end of the track is dropped.
    void add(size_t i, double v) {
        if (i < s.size()) s[i] += static_cast<float>(v);
    }
    double seconds() const { return static_cast<double>(s.size()) / kRate; }
};

// xorshift32: the same noise on every machine.
struct Noise {
    uint32_t x;
    // A zero state would stay zero for good, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : x(seed ? seed : 0x9E3779B9u) {}
    double next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The state runs from 1 to 2^32 - 1, which maps to just above -1 up to 1.
        return static_cast<double>(x) / 2147483647.5 - 1.0;
    }
    double range(double lo, double hi) { return lo + (next() + 1.0) * 0.5 * (hi - lo); }
};

// Band-pass filter (constant peak gain), coefficients can follow a sweep.
struct BandPass {
    // x1, x2 and y1, y2 hold the last two inputs and outputs. The coefficient of x1 is zero in
    // this filter and has no field.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes only the coefficients and keeps the history, so the band can move in the middle of a
    // sound without a restart. Dividing by a0 here saves it in run(). A higher q makes the band
    // narrower.
    void tune(double freq, double q) {
        const double w0 = 2 * kPi * freq / kRate;
        const double alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w0) / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first; the other way round both would hold the newest sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct OnePoleLow {
    double a = 0, y = 0;
    // The share of the distance to the input that y covers per sample. Until tune() is called it
    // is 0 and the output stays silent.
    void tune(double freq) { a = 1 - std::exp(-2 * kPi * freq / kRate); }
    double run(double x) { return y += a * (x - y); }
};

double midi(int note) {
    // Note 69 is 440 Hz and 12 steps double it: 81 gives 880 Hz, 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Linear attack, then the envelope `body`, and a linear release ending at `dur`.
double gate(double t, double dur, double attack, double release) {
    if (t < 0 || t >= dur) return 0;
    double g = 1;
    if (attack > 0 && t < attack) g = t / attack;
    // Taking the smaller value lets attack and release overlap in a short note. With dur 0.9 and
    // release 0.315, t = 0.7425 gives 0.1575 / 0.315 = 0.5.
    if (release > 0 && t > dur - release) g = std::min(g, (dur - t) / release);
    return g;
}

// Struck metal: two-operator FM with a fading index, plus a faint inharmonic partial.
void bell(Track& tr, double t0, double f, double amp, double decay) {
    // After seven decay times about a thousandth of the level is left, so the note can stop. The
    // track's end may cut it sooner. A start beyond that end makes the length negative and the
    // loop does not run; the other instruments share this rule.
    const double len = std::min(decay * 7, tr.seconds() - t0);
    // i is the place in the track, n counts from the note's start, so t begins at 0 for every
    // note.
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        // Falls from 2.5 to 0.3: the strike is rich in overtones, the ring nearly pure.
        const double index = 2.2 * std::exp(-t / 0.2) + 0.3;
        const double mod = std::sin(2 * kPi * 3.5 * f * t);
        double v = std::sin(2 * kPi * f * t + index * mod);
        v += 0.25 * std::sin(2 * kPi * 2.76 * f * t) * std::exp(-t / (decay * 0.3));
        // The 2 ms ramp lets the note rise from zero instead of starting with a jump.
        tr.add(i, amp * v * std::exp(-t / decay) * std::min(1.0, t / 0.002));
    }
}

// Wooden bar: a sine with a quickly fading fourth partial.
void marimba(Track& tr, double t0, double f, double amp, double decay = 0.22) {
    const double len = std::min(decay * 7, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        double v = std::sin(2 * kPi * f * t) * std::exp(-t / decay);
        // Fades with a time constant of 30 ms whatever `decay` is, so only the stroke sounds hard.
        v += 0.35 * std::sin(2 * kPi * 3.93 * f * t) * std::exp(-t / 0.03);
        tr.add(i, amp * v * std::min(1.0, t / 0.003));
    }
}

// Electric piano: FM with ratio 1, a soft attack and a release after `dur`.
void epiano(Track& tr, double t0, double f, double amp, double dur, double decay = 1.2) {
    const double release = 0.18;
    const double len = std::min(dur + release, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        const double index = 1.1 * std::exp(-t / 0.35) + 0.15;
        double v = std::sin(2 * kPi * f * t + index * std::sin(2 * kPi * f * t));
        v += 0.12 * std::sin(2 * kPi * 7 * f * t) * std::exp(-t / 0.04);  // the tine's knock
        double g = std::exp(-t / decay) * std::min(1.0, t / 0.006);
        // The release multiplies the decay that is still running. With dur 0.15, t = 0.24 gives 1
        // - 0.09 / 0.18 = 0.5. Rounding at the very end cannot turn the factor negative.
        if (t > dur) g *= std::max(0.0, 1 - (t - dur) / release);
        tr.add(i, amp * v * g);
    }
}

// Brass: band-limited harmonics whose brightness follows the attack, with a
// slow vibrato on held notes. `bright` 0..1.
void brass(Track& tr, double t0, double f, double amp, double dur, double bright = 0.75,
           double vibrato = 0.004) {
    const double release = 0.08;
    const double len = std::min(dur + release, tr.seconds() - t0);
    double phase = 0;
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        // The vibrato starts after 0.15 s and is full at 0.35 s, so the short notes of a fanfare
        // stay straight.
        const double vib = 1 + vibrato * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) *
                                   std::sin(2 * kPi * 5.5 * t);
        // The phase is summed sample by sample because the pitch changes. Multiplying the
        // momentary frequency by t would make the swing grow with the length of the note.
        phase += 2 * kPi * f * vib / kRate;
        const double b = bright * (0.55 + 0.45 * std::min(1.0, t / 0.05));
        double v = 0, w = 1;
        // Harmonics stop a little below half the sample rate, above which they would fold back as
        // false tones. At most 12 are used.
        for (int h = 1; h <= 12 && h * f < kRate / 2.2; ++h) {
            // Harmonic h has the weight b^(h-1) / h. With b = 0.75 the third gets 0.5625 / 3 =
            // 0.1875; a lower b darkens the tone.
            v += w / h * std::sin(h * phase);
            w *= b;
        }
        double g = std::min(1.0, t / 0.035);
        if (t > dur) g *= std::max(0.0, 1 - (t - dur) / release);
        tr.add(i, amp * v * g);
    }
}

// Round bass note.
void bass(Track& tr, double t0, double f, double amp, double dur) {
    // The extra 0.1 s is the release, which the factor below brings down to zero.
    const double len = std::min(dur + 0.1, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        double v =
            std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t) * std::exp(-t / 0.15);
        double g = std::exp(-t / 0.9) * std::min(1.0, t / 0.008);
        if (t > dur) g *= std::max(0.0, 1 - (t - dur) / 0.1);
        tr.add(i, amp * v * g);
    }
}

// A hard little click: a ringing pair of modes and a breath of noise, like
// clay chips knocking or a card edge snapping.
void click(Track& tr, Noise& nz, double t0, double f, double amp, double ringMs) {
    const double tau = ringMs / 1000.0;
    // Eight ring times plus 4 ms, so that the noise has died away even with a very short ring: 5
    // ms gives 44 ms.
    const double len = std::min(tau * 8 + 0.004, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        double v = 0.6 * std::sin(2 * kPi * f * t) * std::exp(-t / tau);
        v += 0.3 * std::sin(2 * kPi * 1.47 * f * t) * std::exp(-t / (tau * 0.6));
        // One noise value is drawn per sample from the generator the caller passes in. A longer or
        // additional click therefore changes the random values of everything after it in the same
        // sound.
        v += 0.5 * nz.next() * std::exp(-t / 0.0012);
        tr.add(i, amp * v);
    }
}

// Filtered noise whose band sweeps from f0 to f1: paper sliding on felt.
void swish(Track& tr, Noise& nz, double t0, double dur, double f0, double f1, double amp,
           double q = 1.2) {
    BandPass bp;
    const double len = std::min(dur, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        const double x = t / dur;
        // Retuning every 32 samples saves the costly functions and is fine enough for a smooth
        // sweep. It happens at n = 0 too, before the filter first runs. The path is exponential:
        // from 3500 to 1500 Hz the halfway point is about 2291 Hz.
        if (n % 32 == 0) bp.tune(f0 * std::pow(f1 / f0, x), q);
        // An arch from zero to one and back, so the noise needs no separate attack or release. The
        // limit of 1 keeps the sine from going negative, for which a power of 1.5 has no real
        // value.
        const double env = std::pow(std::sin(kPi * std::min(1.0, x)), 1.5);
        tr.add(i, amp * env * bp.run(nz.next()) * 2.5);
    }
}

// Low thump: a falling sine and a muffled noise burst.
void thud(Track& tr, Noise& nz, double t0, double amp) {
    OnePoleLow lp;
    lp.tune(350);
    double phase = 0;
    const double len = std::min(0.5, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        // Drops from 150 towards 45 Hz; after 0.07 s it is at about 84 Hz. The changing pitch is
        // why the phase is summed here as well.
        const double f = 45 + 105 * std::exp(-t / 0.07);
        phase += 2 * kPi * f / kRate;
        double v = std::sin(phase) * std::exp(-t / 0.16);
        v += 2.5 * lp.run(nz.next()) * std::exp(-t / 0.025);
        tr.add(i, amp * v * std::min(1.0, t / 0.002));
    }
}

// A gliding tone (exponential pitch path): sine, or a darker saw when `saw`.
void glide(Track& tr, double t0, double dur, double f0, double f1, double amp, bool saw,
           double vibrato = 0) {
    double phase = 0;
    OnePoleLow lp;
    lp.tune(900);
    const double len = std::min(dur, tr.seconds() - t0);
    for (size_t i = tr.at(t0), n = 0; n < len * kRate; ++i, ++n) {
        const double t = n / kRate;
        // Equal times give equal musical steps: a fall from note 58 to 46 passes note 52 halfway.
        // Both frequencies must be above zero.
        const double f =
            f0 * std::pow(f1 / f0, t / dur) * (1 + vibrato * std::sin(2 * kPi * 6 * t));
        phase += 2 * kPi * f / kRate;
        double v;
        if (saw) {
            v = 0;
            // Ten harmonics at 1/h approximate a saw wave; the low-pass at 900 Hz then takes off
            // its edge.
            for (int h = 1; h <= 10; ++h) v += std::sin(h * phase) / h;
            v = lp.run(v) * 1.6;
        } else {
            v = std::sin(phase);
        }
        tr.add(i, amp * v * gate(t, dur, 0.02, dur * 0.35));
    }
}

// ---------------------------------------------------------------------------
// The sixteen sounds.

Track splash() {  // 200: chips stacked, then a bright welcome chord
    // A recipe's length must agree with its entry in soundSeconds(), which keeps its own table.
    Track tr(2.7);
    Noise nz(200);
    const double chipTimes[] = {0.0, 0.05, 0.09, 0.14, 0.2, 0.27};
    for (double t : chipTimes) click(tr, nz, t, nz.range(2600, 3600), 0.35, 5);
    const int arp[] = {72, 76, 79, 84, 88};
    // The bells start at 0.35 to 0.75 s, one every 0.1 s, and the chord follows at 0.85 s as the
    // next step. They still ring under it.
    for (int k = 0; k < 5; ++k) bell(tr, 0.35 + 0.1 * k, midi(arp[k]), 0.16, 0.5);
    for (int note : {60, 64, 67, 71, 74}) epiano(tr, 0.85, midi(note), 0.09, 1.3, 1.5);
    bass(tr, 0.85, midi(36), 0.25, 1.3);
    return tr;
}

Track riffle() {  // 201: two halves riffled together, then bridged square
    Track tr(0.8);
    Noise nz(201);
    double t = 0.02;
    while (t < 0.58) {
        const double x = t / 0.58;
        click(tr, nz, t, nz.range(2400, 4300), 0.22 + 0.18 * std::sin(kPi * x), 1.6);
        // The gaps shrink as the riffle goes on: about 14 to 20 ms at the start, close to 6 ms at
        // the end. The fixed 6 ms also guarantee that the loop ends.
        t += 0.006 + 0.014 * (1 - x) * (0.6 + 0.4 * (nz.next() + 1) / 2);
    }
    swish(tr, nz, 0.0, 0.6, 2500, 4000, 0.12, 0.8);
    // Takes over just as the clicks stop at 0.58 s; the falling band is the bridge collapsing.
    swish(tr, nz, 0.58, 0.2, 1800, 700, 0.35);
    click(tr, nz, 0.76, 900, 0.3, 6);
    return tr;
}

Track chips() {  // 202: two clay chips knocking
    Track tr(0.2);
    Noise nz(202);
    // Starts 6 ms in because synthesizeSound fades the first 4 ms, which would swallow the attack
    // of a click at 0.
    click(tr, nz, 0.006, 3300, 0.7, 6);
    click(tr, nz, 0.06, 2900, 0.5, 6);
    click(tr, nz, 0.1, 3700, 0.25, 5);
    return tr;
}

Track cardToSeat() {  // 203: a card sliding over the felt and settling
    Track tr(0.2);
    Noise nz(203);
    swish(tr, nz, 0.0, 0.16, 3500, 1500, 0.6);
    // Lands while the slide is dying away, so the two are heard as one movement.
    click(tr, nz, 0.145, 1100, 0.25, 7);
    return tr;
}

Track cardToDealer() {  // 204: a card turned over with a snap
    Track tr(0.2);
    Noise nz(204);
    swish(tr, nz, 0.0, 0.08, 2500, 5000, 0.35);
    // The snap falls at the end of the rising sweep; the falling one after it is the card coming
    // down.
    click(tr, nz, 0.07, 1800, 0.7, 4);
    swish(tr, nz, 0.08, 0.1, 3000, 1200, 0.2);
    return tr;
}

Track bust() {  // 205: a thump and a sagging horn
    Track tr(1.0);
    Noise nz(205);
    thud(tr, nz, 0.0, 0.8);
    // Ends at 0.98 s, just inside the track, so its own release is heard in full.
    glide(tr, 0.08, 0.9, midi(58), midi(46), 0.35, true, 0.01);
    return tr;
}

Track lose() {  // 206: two falling notes
    Track tr(0.5);
    epiano(tr, 0.0, midi(67), 0.35, 0.15, 0.5);
    // Would last until 0.55 s but is cut at 0.5 s; the closing fade in synthesizeSound smooths
    // that cut.
    epiano(tr, 0.17, midi(63), 0.35, 0.2, 0.5);
    return tr;
}

Track loseDoubled() {  // 207: a slow, sad four-note fall on a muted horn
    Track tr(1.7);
    const int notes[] = {55, 54, 53};
    for (int k = 0; k < 3; ++k) brass(tr, 0.36 * k, midi(notes[k]), 0.12, 0.3, 0.55, 0.003);
    // 1.08 is 3 * 0.36, so the last note keeps the rhythm of the loop. It is longer and has a much
    // wider vibrato.
    brass(tr, 1.08, midi(52), 0.13, 0.5, 0.55, 0.02);
    return tr;
}

Track push() {  // 208: the same bell twice: nothing won, nothing lost
    Track tr(1.7);
    bell(tr, 0.0, midi(69), 0.22, 0.45);
    bell(tr, 0.32, midi(69), 0.22, 0.5);
    epiano(tr, 0.32, midi(64), 0.08, 0.8, 0.8);
    return tr;
}

Track win() {  // 209: a quick rising arpeggio
    Track tr(0.7);
    const int notes[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) marimba(tr, 0.09 * k, midi(notes[k]), 0.35);
    // The fourth step of the run, at 3 * 0.09 s, an octave above the first note and doubled by a
    // bell.
    marimba(tr, 0.27, midi(84), 0.4, 0.3);
    bell(tr, 0.27, midi(84), 0.06, 0.25);
    return tr;
}

Track winDoubled() {  // 210: a short fanfare
    Track tr(1.9);
    brass(tr, 0.0, midi(67), 0.1, 0.11);
    brass(tr, 0.13, midi(72), 0.1, 0.11);
    brass(tr, 0.26, midi(76), 0.1, 0.11);
    brass(tr, 0.39, midi(79), 0.1, 0.28);
    brass(tr, 0.72, midi(76), 0.1, 0.12);
    brass(tr, 0.87, midi(79), 0.11, 0.9, 0.75, 0.006);
    // The chord enters together with the long top note and is quieter, so the melody stays on top.
    for (int note : {60, 64, 67}) brass(tr, 0.87, midi(note), 0.06, 0.9, 0.6);
    bass(tr, 0.87, midi(48), 0.2, 0.9);
    return tr;
}

Track blackjack() {  // 211: a sparkling run up to a held chord
    Track tr(2.0);
    Noise nz(211);
    const int run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    // Eleven notes 35 ms apart, the last at 0.35 s, leave a short breath before the chord at 0.42
    // s.
    for (int k = 0; k < 11; ++k) marimba(tr, 0.035 * k, midi(run[k]), 0.22, 0.12);
    for (int note : {60, 64, 67, 72}) brass(tr, 0.42, midi(note), 0.07, 1.1, 0.7, 0.005);
    bell(tr, 0.42, midi(84), 0.14, 0.6);
    bell(tr, 0.42, midi(88), 0.1, 0.6);
    bass(tr, 0.42, midi(36), 0.25, 1.1);
    // Small bells of random pitch from 0.5 to 1.41 s glitter over the held chord.
    for (int k = 0; k < 14; ++k) bell(tr, 0.5 + 0.07 * k, nz.range(2200, 4200), 0.035, 0.12);
    return tr;
}

Track exitTune() {  // 212: a little lounge tune, four bars, fading out
    // Four bars of four beats at 0.65 s make 16 * 0.65 = 10.4 s. A change of tempo needs a new
    // length here, in soundSeconds() and for the fade.
    Track tr(10.4);
    Noise nz(212);
    const double beat = 0.65;
    struct Note {
        double beat, len;
        int note;
    };
    const Note melody[] = {
        {0, 1, 76},    {1, 0.5, 79},    {1.5, 0.5, 81}, {2, 1, 79},  {3, 1, 76},   // bar 1
        {4, 1, 72},    {5, 0.5, 76},    {5.5, 0.5, 74}, {6, 1, 72},  {7, 1, 69},   // bar 2
        {8, 1, 74},    {9, 0.5, 77},    {9.5, 0.5, 76}, {10, 1, 74}, {11, 1, 71},  // bar 3
        {12, 0.5, 76}, {12.5, 0.5, 74}, {13, 3, 72},                               // bar 4
    };
    // The tables count in beats and `beat` turns them into seconds: the note at 1.5 starts at
    // 0.975 s. Holding it for 0.9 of its length separates it from the next.
    for (const Note& n : melody)
        epiano(tr, n.beat * beat, midi(n.note), 0.2, n.len * beat * 0.9, 1.0);
    struct Chord {
        double beat, len;
        int notes[4];
    };
    const Chord chords[] = {
        {0, 4, {60, 64, 67, 71}},  {4, 4, {57, 60, 64, 67}},  {8, 2, {62, 65, 69, 72}},
        {10, 2, {55, 59, 62, 65}}, {12, 4, {60, 64, 67, 72}},
    };
    for (const Chord& c : chords)
        for (int note : c.notes)
            epiano(tr, c.beat * beat, midi(note), 0.05, c.len * beat * 0.95, 2.0);
    const int walk[] = {48, 52, 55, 57, 45, 48, 52, 55, 50, 53, 43, 47};
    // One bass note per beat for three bars; the last bar rests on a single note from beat 12, at
    // 7.8 s.
    for (int k = 0; k < 12; ++k) bass(tr, k * beat, midi(walk[k]), 0.22, beat * 0.85);
    bass(tr, 12 * beat, midi(48), 0.22, 4 * beat);
    // A brush of noise every half beat, louder on the beat than between. The last one starts at
    // 8.125 s, before the fade begins.
    for (int k = 0; k < 26; ++k)
        swish(tr, nz, k * beat / 2, 0.07, 6000, 8000, k % 2 ? 0.03 : 0.05, 2);
    // Fade the last second and a half.
    const size_t from = tr.at(8.9);
    // Falls in a straight line from 1 to almost 0 over the samples that are left.
    for (size_t i = from; i < tr.s.size(); ++i)
        tr.s[i] *= static_cast<float>(1.0 - static_cast<double>(i - from) /
                                                static_cast<double>(tr.s.size() - from));
    return tr;
}

Track tutorChime() {  // 213: a two-tone "listen" chime
    Track tr(2.4);
    bell(tr, 0.0, midi(76), 0.28, 0.6);
    bell(tr, 0.45, midi(72), 0.3, 0.7);
    return tr;
}

Track adviceChime() {  // 214: three soft rising bells
    Track tr(2.5);
    bell(tr, 0.0, midi(79), 0.18, 0.55);
    bell(tr, 0.18, midi(84), 0.18, 0.6);
    bell(tr, 0.36, midi(88), 0.16, 0.7);
    return tr;
}

Track surrender() {  // 215: a falling whistle
    Track tr(0.8);
    // Both pitches are plain frequencies in Hz here, not note numbers.
    glide(tr, 0.0, 0.78, 1150, 430, 0.45, false, 0.012);
    return tr;
}

// The one place where ids are tied to recipes. A new sound also needs its length in soundSeconds()
// and an id within the first and last sound.
Track make(int id) {
    switch (id) {
        case kSoundSplash:
            return splash();
        case kSoundShuffle:
            return riffle();
        case kSoundChip:
            return chips();
        case kSoundDeal:
            return cardToSeat();
        case kSoundTurn:
            return cardToDealer();
        case kSoundBust:
            return bust();
        case kSoundLose:
            return lose();
        case kSoundDoubleLoss:
            return loseDoubled();
        case kSoundPush:
            return push();
        case kSoundWin:
            return win();
        case kSoundDoubleWin:
            return winDoubled();
        case kSoundBlackjack:
            return blackjack();
        case kSoundExit:
            return exitTune();
        case kSoundError:
            return tutorChime();
        case kSoundAdvice:
            return adviceChime();
        case kSoundSurrender:
            return surrender();
        default:
            return Track(0);
    }
}

// WAV files store the low byte first. Splitting the value by hand gives that order on any machine:
// 0x1234 becomes 34 12.
void put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xFFFF));
    put16(b, static_cast<uint16_t>(v >> 16));
}

}  // namespace

double soundSeconds(int id) {
    // In order of id from kFirstSound, one entry per recipe. The values repeat the Track lengths
    // by hand, so a caller gets the length without synthesizing the sound.
    static const double lengths[] = {2.7, 0.8, 0.2, 0.2, 0.2,  1.0, 0.5, 1.7,
                                     1.7, 0.7, 1.9, 2.0, 10.4, 2.4, 2.5, 0.8};
    return id >= kFirstSound && id <= kLastSound ? lengths[id - kFirstSound] : 0.0;
}

QByteArray synthesizeSound(int id) {
    if (id < kFirstSound || id > kLastSound) return {};
    Track tr = make(id);
    // Peak at 85% of full scale (less for a few, below), with a few
    // milliseconds of fade at each end so that no start or cut clicks.
    float peak = 0;
    for (float v : tr.s) peak = std::max(peak, std::fabs(v));
    // Dense, steady sounds (the horn, the whistle) sound louder than struck
    // ones of the same peak; trim them so the table stays even.
    const double trim = id == 207 || id == 215 ? 0.6 : id == 205 ? 0.8 : 1.0;
    // A silent track has no peak to divide by and stays silent. A trim of 0.6 brings the peak down
    // to 0.51 of full scale.
    const double scale = peak > 0 ? 0.85 * trim / peak : 0;
    const size_t fade = static_cast<size_t>(0.004 * kRate);
    const size_t n = tr.s.size();
    QByteArray wav;
    // 44 bytes of header and two per sample.
    wav.reserve(static_cast<int>(44 + 2 * n));
    wav.append("RIFF");
    // This size leaves out the first 8 bytes, the tag and the size itself: 44 - 8 = 36 plus the
    // samples.
    put32(wav, static_cast<uint32_t>(36 + 2 * n));
    wav.append("WAVE");
    wav.append("fmt ");
    // The length of the format block that follows, up to and including the bits per sample.
    put32(wav, 16);
    put16(wav, 1);  // PCM
    put16(wav, 1);  // mono
    put32(wav, kSoundRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three must change
    // together with the sample format or the number of channels.
    put32(wav, kSoundRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, static_cast<uint32_t>(2 * n));
    for (size_t i = 0; i < n; ++i) {
        double v = tr.s[i] * scale;
        if (i < fade) v *= static_cast<double>(i) / fade;
        // The last sample gets the factor 0, as the first one does above, so the sound begins and
        // ends exactly at zero.
        if (n - i <= fade) v *= static_cast<double>(n - i - 1) / fade;
        // Scaling by 32767 keeps +1 within 16 bits, where 32768 would overflow. The cast through
        // int16_t preserves the sign bits: -1 is written as FF FF.
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(wav, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    return wav;
}

}  // namespace korvo
