/*
 * Encodes a sine with libvorbis straight into an Ogg file: three header packets first, then chunks
 * of samples that turn into blocks, packets and pages. Whatever is ready is written out before the
 * next chunk goes in.
 */
#pragma once
// Small Ogg Vorbis files for the streaming tests: a tone of a given length, encoded in the test.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace testsupport {

// Writes `seconds` of a sine at `hz` (amplitude 0.5) on every channel; false when it cannot.
inline bool WriteOggTone(const std::filesystem::path& file, double seconds, double hz, int channels = 2,
                         int rate = 22050) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, channels, rate, 0.2f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  // The headers go in this order and are flushed below, so that audio starts on a fresh page as
  // Vorbis requires.
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page page;
  auto write = [&] {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
  };
  while (ogg_stream_flush(&os, &page)) write();
  // Samples per channel, fraction dropped: 0.5 s at 22050 gives 11025, fed as ten chunks of 1024
  // and one of 785.
  const long total = static_cast<long>(seconds * rate);
  long at = 0;
  bool done = false;
  while (!done) {
    const long n = std::min(1024L, total - at);
    if (n <= 0) {
      // Zero samples marks the end of the stream, letting the loop below drain the last blocks.
      vorbis_analysis_wrote(&vd, 0);
      done = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // The phase comes from the absolute index, so the wave runs on unbroken across chunks.
        const float v = static_cast<float>(0.5 * std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(at + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = v;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) write();
      }
    }
  }
  while (ogg_stream_flush(&os, &page)) write();
  // vd refers to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(out) == 0;
}

}  // namespace testsupport
