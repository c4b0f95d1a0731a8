#pragma once
// The game's music: the playlist of the sound object, in its order. Each track is a streamed
// clip at "Audio/Music/<name>" (an Ogg Vorbis file made by tools/soundgen), named as the song
// panel reads it: the artist, "!", then the title, with "_" for spaces.

#include <array>
#include <string>
#include <string_view>

namespace game {

namespace MusicTracks {

inline constexpr std::string_view kFolder = "Audio/Music/";

inline constexpr std::array<std::string_view, 4> kNames = {
    "Countersteer!Title",
    "Countersteer!Night_Grip",
    "Countersteer!Apex_Hunter",
    "Countersteer!Sideways_Sunset",
};

// The clip resource path of a track name.
inline std::string ClipPath(std::string_view name) { return std::string(kFolder) + std::string(name); }

}  // namespace MusicTracks

}  // namespace game
