/*
 * Renders a song from step patterns into a stereo float mix, then encodes that mix as Ogg Vorbis.
 * WriteMusicTrack finds the song by name, and Render walks its bars and sixteenth steps while the
 * instrument functions sum their samples into one shared Mix, so notes may overlap freely. Hats
 * and snares draw from a single Noise in playing order, which makes that order part of the output.
 * Fades, limiting and scaling need the finished mix, so they run last, before Encode feeds it to
 * the encoder in chunks.
 */
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Noise.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soundgen {

namespace {

constexpr int kRate = 32000;  // Samples per second: the mix holds nothing above 12 kHz
constexpr double kPi = 3.14159265358979323846;
constexpr float kQuality = 0.0f;  // Vorbis VBR quality (-0.1 .. 1): small files, clean enough here

struct Chord {
  int root;     // Semitones above the song's key
  bool minor;
};

// Render indexes the five pattern strings with steps 0 to 15 and checks no length, so a pattern
// needs at least 16 characters.
struct Song {
  std::string_view name;
  double bpm;
  int key;                       // MIDI note of the key's root (bass octave)
  std::array<Chord, 4> chords;   // One a bar, round and round
  const char* kick;              // 16 steps a bar: 'x' a hit, '.' none
  const char* snare;
  const char* hat;               // 'x' closed, 'o' open
  const char* bass;              // '0' root, '5' fifth, '8' octave, '3' third, '-' held, '.' rest
  const char* arp;               // Chord-tone index 0..5 a step, '.' rest
  int bars;
  uint32_t seed;
  // At 100 bpm a sixteenth lasts 0.15 s, so a swing of 0.18 delays the odd steps by 27 ms.
  float swing;                   // Delay of every second sixteenth, in sixteenths
};

// The set: a menu theme and three driving tracks.
const Song kSongs[] = {
    {"Countersteer!Title", 120, 45, {{{0, true}, {8, false}, {3, false}, {10, false}}},
     "x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.o.", "0.0.0-8.0.5.0-3.", "0.12.02.1.20.31.", 40, 11, 0.0f},
    {"Countersteer!Night_Grip", 100, 38, {{{0, true}, {10, false}, {7, true}, {9, false}}},
     "x.....x...x.....", "....x.......x..x", "x.x.x.x.x.x.x.xo", "0--.0.5.0--.8.5.", "0.2.4.2.1.3.5.3.", 36, 23, 0.18f},
    {"Countersteer!Apex_Hunter", 132, 40, {{{0, true}, {8, false}, {10, false}, {7, true}}},
     "x...x...x...x.x.", "....x.......x...", "xxoxxxoxxxoxxxox", "0.00.0.08.0.5.03", "0214021403150315", 48, 37, 0.0f},
    {"Countersteer!Sideways_Sunset", 110, 41, {{{0, false}, {9, true}, {5, false}, {7, false}}},
     "x.......x.x.....", "....x.......x...", "x.xox.xox.xox.xo", "0..0..5.0..0.53.", "0.2.3.2.4.2.3.2.", 40, 51, 0.12f},
};

// Twelve semitones double the frequency from A at note 69: note 45 gives 440 * 2^-2 = 110 Hz.
// Fractional notes work too.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A stereo mix being built.
struct Mix {
  std::vector<float> left, right;
  explicit Mix(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t size() const { return left.size(); }
  // Adds a mono sample at `pan` (-1 left .. 1 right, equal power).
  void Add(size_t i, double v, double pan) { Add(i, v, Pan(pan)); }
  struct Gains {
    double left, right;
  };
  // Maps -1..1 to an angle of 0..90 degrees. The squares of the two gains sum to 1, so loudness
  // holds across the field: the centre gives about 0.707 on both sides.
  static Gains Pan(double pan) {
    const double a = (pan + 1.0) * kPi / 4.0;
    return {std::cos(a), std::sin(a)};
  }
  // Frames past the end are dropped, so an instrument can write its full tail without checking the
  // mix length. `right` needs no test of its own because both sides are made the same size.
  void Add(size_t i, double v, const Gains& g) {
    if (i >= left.size()) return;
    left[i] += static_cast<float>(v * g.left);
    right[i] += static_cast<float>(v * g.right);
  }
};

// Serves for positions and durations alike: 0.4 s is 12800 frames. Negative times become frame 0,
// since converting them to size_t would be undefined.
size_t At(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

const Mix::Gains centre = Mix::Pan(0.0);

// The pitch falls from 158 Hz towards 48 Hz, so the phase is accumulated frame by frame;
// multiplying the current frequency by t would bend the glide. The 2 ms ramp avoids a click at the
// start.
void Kick(Mix& mix, double start, double amp) {
  double phase = 0;
  const size_t from = At(start), n = At(0.4);
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    phase += 2 * kPi * (48.0 + 110.0 * std::exp(-t / 0.035)) / kRate;
    double v = std::sin(phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
    mix.Add(from + k, amp * v, centre);
  }
}

// A short 190 Hz body plus noise with its low-passed part subtracted, which leaves the bright
// rattle. Alternate frames lean slightly left and right, giving a little width from one noise
// stream.
void Snare(Mix& mix, double start, double amp, Noise& noise) {
  static const Mix::Gains snareLeft = Mix::Pan(-0.12), snareRight = Mix::Pan(0.12);
  const size_t from = At(start), n = At(0.3);
  double low = 0, phase = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double x = noise.Next();
    low += 0.25 * (x - low);
    phase += 2 * kPi * 190.0 / kRate;
    const double body = std::sin(phase) * std::exp(-t / 0.035);
    const double rattle = (x - low) * std::exp(-t / 0.08);
    mix.Add(from + k, amp * (0.55 * body + 0.8 * rattle), k % 2 ? snareRight : snareLeft);
  }
}

// Like the snare's rattle, but the faster low-pass (0.45 against 0.25) takes away more of the
// lows. Open and closed hats differ in length and decay, so they also draw different amounts of
// noise.
void Hat(Mix& mix, double start, double amp, bool open, Noise& noise) {
  static const Mix::Gains side = Mix::Pan(0.35);
  const size_t from = At(start), n = At(open ? 0.25 : 0.06);
  double low = 0;
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double x = noise.Next();
    low += 0.45 * (x - low);
    mix.Add(from + k, amp * (x - low) * std::exp(-t / (open ? 0.08 : 0.018)), side);
  }
}

// A band-limited saw of a few harmonics, rolled off: the bass and the chords are made of it.
class Saw {
 public:
  Saw(int harmonics, double rolloff) {
    for (int h = 1; h <= harmonics; ++h) weights_.push_back(1.0 / std::pow(h, rolloff));
  }
  double operator()(double phase) const {
    // sin(h x) by the Chebyshev recurrence from sin(x) and cos(x).
    const double s1 = std::sin(phase), c2 = 2.0 * std::cos(phase);
    // Starts from sin(0) and sin(x); then sin((h+1)x) = 2cos(x)sin(hx) - sin((h-1)x). One sine and
    // one cosine serve any number of harmonics.
    double prev = 0.0, cur = s1, v = 0.0;
    for (double w : weights_) {
      v += w * cur;
      const double next = c2 * cur - prev;
      prev = cur;
      cur = next;
    }
    return v;
  }

 private:
  std::vector<double> weights_;
};

// The level settles from full to 0.55 of it while held, then falls linearly to zero in the 0.03 s
// added after `length`, so the note ends without a click.
void Bass(Mix& mix, double start, double length, double note, double amp) {
  static const Saw saw(7, 1.4);
  const double f = MidiHz(note);
  const size_t from = At(start), n = At(length + 0.03);
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double env = std::min(1.0, t / 0.004) * (0.55 + 0.45 * std::exp(-t / 0.09)) *
                       std::clamp((length + 0.03 - t) / 0.03, 0.0, 1.0);
    mix.Add(from + k, amp * env * saw(2 * kPi * f * t), centre);
  }
}

// A chord held for a bar: two slightly detuned voices a note, spread left and right.
void Pad(Mix& mix, double start, double length, const std::vector<double>& notes, double amp) {
  static const Saw saw(5, 1.8);
  static const Mix::Gains leftSide = Mix::Pan(-0.55), rightSide = Mix::Pan(0.55);
  const size_t from = At(start), n = At(length + 0.4);
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / kRate;
    const double env = std::min(1.0, t / 0.35) * std::clamp((length + 0.4 - t) / 0.4, 0.0, 1.0);
    for (size_t j = 0; j < notes.size(); ++j) {
      const double f = MidiHz(notes[j]);
      const double a = saw(2 * kPi * f * 1.0035 * t + static_cast<double>(j));
      const double b = saw(2 * kPi * f * 0.9965 * t + 2.0 * static_cast<double>(j));
      mix.Add(from + k, amp * env * a, leftSide);
      mix.Add(from + k, amp * env * b, rightSide);
    }
  }
}

// A plucked note of the arpeggio, with an echo on the other side.
void Pluck(Mix& mix, double start, double note, double amp, double pan, double echo) {
  const double f = MidiHz(note);
  const size_t n = At(0.35);
  for (int repeat = 0; repeat < 3; ++repeat) {
    const size_t from = At(start + repeat * echo);
    const double gain = amp * std::pow(0.38, repeat);
    const Mix::Gains side = Mix::Pan(repeat % 2 ? -pan : pan);
    for (size_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / kRate;
      const double p = 2 * kPi * f * t;
      const double v = std::sin(p) + 0.35 * std::sin(3 * p) * std::exp(-t / 0.05) + 0.12 * std::sin(5 * p) * std::exp(-t / 0.03);
      mix.Add(from + k, gain * v * std::min(1.0, t / 0.003) * std::exp(-t / 0.11), side);
    }
  }
}

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The extra second at the end leaves room for tails. At 120 bpm a bar is 2 s, so 40 bars make 80 s
// in an 81 s buffer.
Mix Render(const Song& song) {
  const double beat = 60.0 / song.bpm;
  const double step = beat / 4.0;
  const double bar = beat * 4.0;
  const double length = song.bars * bar;
  Mix mix(At(length + 1.0));
  // Shared by all hats and snares: adding or removing one hit changes the noise of every later
  // one.
  Noise noise(song.seed);
  const int breakdown = song.bars / 2;

  for (int b = 0; b < song.bars; ++b) {
    const Chord chord = song.chords[static_cast<size_t>(b % 4)];
    const double barStart = b * bar;
    const int root = song.key + chord.root;
    const int third = chord.minor ? 3 : 4;
    // Chord tones for the arpeggio, two octaves up from the bass.
    const std::array<double, 6> tones = {root + 24.0, root + 24.0 + third, root + 31.0,
                                         root + 36.0, root + 36.0 + third, root + 43.0};
    // A bar of chords and hats, two more with the kick and the bass, then everything, with a
    // breakdown of four bars in the middle.
    const bool intro = b < 1;
    const bool groove = b >= 1;
    // Bars count from 0. With 40 bars, the full arrangement covers bars 3 to 19 and 24 to 39, and
    // the breakdown bars 20 to 23.
    const bool full = b >= 3 && !(b >= breakdown && b < breakdown + 4);
    const bool brk = b >= breakdown && b < breakdown + 4;

    Pad(mix, barStart, bar, {root + 12.0, root + 12.0 + third, root + 19.0, root + 24.0}, brk ? 0.05 : 0.035);
    for (int s = 0; s < 16; ++s) {
      const double t = barStart + s * step + (s % 2 ? song.swing * step : 0.0);
      // The opening bar lets through just the offbeat hats, on steps 2, 6, 10 and 14.
      const bool hatOn = intro ? s % 4 == 2 : true;
      if (song.hat[s] != '.' && hatOn) Hat(mix, t, song.hat[s] == 'o' ? 0.07 : 0.05, song.hat[s] == 'o', noise);
      if (groove && !brk && song.kick[s] == 'x') Kick(mix, t, 0.9);
      if (full && song.snare[s] == 'x') Snare(mix, t, 0.35, noise);
      // A fill into every fourth bar's next.
      if (full && b % 4 == 3 && s >= 12 && s % 2 == 0) Snare(mix, t, 0.18 + 0.04 * (s - 12), noise);
      if (groove && !brk) {
        // Counts the '-' steps after this one, stopping at the bar's end, so a held note cannot
        // cross into the next bar. "0-" gives 2 steps, which sound for 1.8 after the 0.9 below.
        int held = 1;
        while (s + held < 16 && song.bass[s + held] == '-') ++held;
        const char c = song.bass[s];
        // -1 marks a step that starts no note, as 0 is already the root. A '-' lands here too, its
        // time being covered by the note before it.
        const int interval = c == '0' ? 0 : c == '5' ? 7 : c == '8' ? 12 : c == '3' ? third : -1;
        if (interval >= 0) Bass(mix, t, held * step * 0.9, root + interval, 0.22);
      }
      if ((full || brk) && song.arp[s] != '.') {
        const int d = Digit(song.arp[s]);
        if (d >= 0 && d < 6) Pluck(mix, t, tones[static_cast<size_t>(d)], brk ? 0.09 : 0.06, s % 2 ? 0.45 : -0.45, 3 * step);
      }
    }
  }

  // The master: fade in and out, a soft limit, then a peak well under full scale so the
  // encoded track never clips.
  const double fadeOut = 2 * bar;
  float top = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The fade-out reaches zero 0.6 s after the last bar, inside the extra second, so the file
    // ends in silence.
    const double g = std::min(1.0, t / 0.5) * std::clamp((length + 0.6 - t) / fadeOut, 0.0, 1.0);
    mix.left[i] = static_cast<float>(std::tanh(1.4 * g * mix.left[i]));
    mix.right[i] = static_cast<float>(std::tanh(1.4 * g * mix.right[i]));
    top = std::max({top, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  // A silent mix would divide by zero. One factor for both sides keeps the stereo balance.
  if (top > 0) {
    const float scale = 0.8f / top;
    for (size_t i = 0; i < mix.size(); ++i) {
      mix.left[i] *= scale;
      mix.right[i] *= scale;
    }
  }
  return mix;
}

// Without `flush`, libogg hands out pages only once enough data has gathered; with it, partly
// filled pages come out too. A page points into the stream's own memory, so it is written before
// the next one is requested.
bool WritePages(FILE* out, ogg_stream_state& os, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len)) {
      return false;
    }
  }
  return true;
}

bool Encode(const Mix& mix, const Song& song, const std::filesystem::path& file) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, kQuality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(out);
    return false;
  }
  const std::string_view name = song.name;
  // Splits at '!' into artist and title, so "Night_Grip" becomes "Night Grip". With no '!', npos +
  // 1 wraps to 0 and both tags get the whole name.
  const size_t bang = name.find('!');
  std::string artist(name.substr(0, bang)), title(name.substr(bang + 1));
  std::replace(title.begin(), title.end(), '_', ' ');
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ARTIST", artist.c_str());
  vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A fixed serial number: the same bytes on every run.
  ogg_stream_init(&os, static_cast<int>(0x43530000u + song.seed));

  bool ok = true;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushed so that audio begins on a fresh page, as Ogg Vorbis requires.
  ok = WritePages(out, os, true);

  constexpr size_t kChunk = 1024;
  size_t at = 0;
  bool last = false;
  while (ok && !last) {
    const size_t n = std::min(kChunk, mix.size() - at);
    if (n == 0) {
      // Zero frames tell the encoder that the input has ended. The drain loop below still runs in
      // this pass and collects the final blocks.
      vorbis_analysis_wrote(&vd, 0);
      last = true;
    } else {
      // The encoder owns this buffer, one array per channel, and it must be requested again before
      // each write.
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(mix.left.begin() + static_cast<long>(at), mix.left.begin() + static_cast<long>(at + n), buffer[0]);
      std::copy(mix.right.begin() + static_cast<long>(at), mix.right.begin() + static_cast<long>(at + n), buffer[1]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    // A chunk may complete no block or several, so this drains whatever is ready.
    while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is taken here because the bitrate manager hands packets out through the two
      // calls that follow.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        ok = WritePages(out, os, false);
      }
    }
  }
  ok = ok && WritePages(out, os, true);
  // The block goes before the analysis state it belongs to, and `vi` goes last because that state
  // refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose comes first so the file is closed even after a failure, and its result catches errors
  // in writing buffered data.
  return std::fclose(out) == 0 && ok;
}

}  // namespace

// Names must match exactly, '!' and underscores included. An unknown name returns false before any
// file is opened.
bool WriteMusicTrack(std::string_view name, const std::filesystem::path& file) {
  for (const Song& song : kSongs) {
    if (song.name == name) return Encode(Render(song), song, file);
  }
  return false;
}

}  // namespace soundgen
