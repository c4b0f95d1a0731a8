#pragma once
// The game's music tracks: short arranged loops of drums, bass, chords and an arpeggio, rendered
// in stereo and written as Ogg Vorbis (libvorbisenc). The same bytes on every run: the noise is
// seeded, the Ogg stream serial numbers are fixed and the encoder draws nothing at random.

#include <filesystem>
#include <string_view>

namespace soundgen {

// Writes the track `name` (one of game::MusicTracks::kNames) to `file`; false when it cannot.
bool WriteMusicTrack(std::string_view name, const std::filesystem::path& file);

}  // namespace soundgen
